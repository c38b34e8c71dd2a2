/*
 * Pins down the behaviour of the Common containers, smart pointers and algorithms, above all where
 * they differ from the standard ones: the end of a list can be read, inserting an existing key
 * replaces its value, and a vector is sparse. Small tests fix single rules with known values,
 * while a long pseudo-random run compares three maps with std::map after every step. Element types
 * that count their instances, or throw when a copy budget runs out, reveal leaks, double deletes
 * and half-finished copies. Their counters are static, so a test must reset or restore what it
 * relies on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "foundation/Containers.h"

namespace {

// Counts live instances so tests can see deletes.
struct Tracked {
    static int alive;
    // Counts destructor calls and never falls, so a test sets it to 0 before relying on it.
    static int deleted;
    int id;
    explicit Tracked(int i = 0) : id(i) { ++alive; }
    Tracked(const Tracked& o) : id(o.id) { ++alive; }
    virtual ~Tracked() { --alive; ++deleted; }
};
int Tracked::alive = 0;
int Tracked::deleted = 0;

// Created as a child but deleted through Tracked pointers, which needs the virtual destructor of
// the base.
struct TrackedChild : Tracked {
    explicit TrackedChild(int i) : Tracked(i) {}
};

// An element whose copies run out: the copy past the budget throws as an
// allocation the host cannot make would.
struct Budgeted {
    // Number of copies that still succeed. A negative value never meets the zero test on its way
    // down, so -1 means no limit. With 2, two copies succeed and the third throws, leaving -1
    // behind.
    static int copiesLeft;
    static int alive;
    int id;
    explicit Budgeted(int i = 0) : id(i) { ++alive; }
    Budgeted(const Budgeted& o) : id(o.id) {
        if (copiesLeft-- == 0)
            throw std::bad_alloc();
        // Counted only after the possible throw: a constructor that throws gets no matching
        // destructor call, so counting earlier would leave alive too high.
        ++alive;
    }
    ~Budgeted() { --alive; }
};
int Budgeted::copiesLeft = -1;
int Budgeted::alive = 0;

template <class M>
std::string keysOf(const M& m) {
    // The comma after each key makes an empty key visible: the keys "" and "a" give ",a,".
    std::string s;
    for (typename M::const_iterator i = m.begin(); i != m.end(); ++i)
        s += i->first + ",";
    return s;
}

} // namespace

TEST(List, EndYieldsDefaultElement) {
    Common::list<Common::shared_ptr<Tracked> > devices;
    EXPECT_TRUE(devices.begin() == devices.end());
    // Unlike in the standard list, the end may be dereferenced and gives a default-constructed
    // element, here a null pointer.
    EXPECT_EQ(nullptr, (*devices.end()).get());

    Common::list<std::string> texts;
    EXPECT_EQ("", *texts.end());
    texts.push_back("a");
    EXPECT_EQ("", *texts.end());
    EXPECT_EQ("a", *texts.begin());

    Common::list<unsigned short> numbers;
    // In an empty list begin equals end, so this reads the default element; the size below shows
    // that reading adds nothing.
    EXPECT_EQ(0u, *numbers.begin());
    EXPECT_EQ(0u, numbers.size());
}

TEST(List, InsertEraseAndCopy) {
    Common::list<int> l;
    l.push_back(2);
    l.push_front(1);
    // insert puts the element before the given position and returns an iterator to it, which the
    // next call uses to place 3 between 2 and 4.
    Common::list<int>::iterator at = l.insert(l.end(), 4);
    l.insert(at, 3);  // before 4
    std::string order;
    for (Common::list<int>::iterator i = l.begin(); i != l.end(); ++i)
        order += std::to_string(*i);
    EXPECT_EQ("1234", order);
    EXPECT_EQ(4u, l.size());

    // Erase during a walk continues with the successor.
    for (Common::list<int>::iterator i = l.begin(); i != l.end();)
        i = (*i % 2 == 0) ? l.erase(i) : ++i;
    // The walk erased 2 and 4. Stepping on an erased iterator would be invalid, so the loop takes
    // the successor from erase and increments only for 1 and 3.
    EXPECT_EQ(2u, l.size());
    EXPECT_EQ(1, l.front());
    EXPECT_EQ(3, l.back());

    // Erasing the end and popping an empty list change nothing.
    EXPECT_TRUE(l.erase(l.end()) == l.end());
    Common::list<int> empty;
    empty.pop_back();
    EXPECT_TRUE(empty.empty());

    Common::list<int> copy(l);
    copy.push_back(9);
    EXPECT_EQ(2u, l.size());
    EXPECT_EQ(3u, copy.size());
    // Self-assignment must not clear the list before reading from it, or all three elements would
    // be lost.
    copy = copy;
    EXPECT_EQ(3u, copy.size());
    copy = l;
    EXPECT_TRUE(copy == l);
    l.pop_back();
    EXPECT_EQ(1u, l.size());
    l.clear();
    EXPECT_TRUE(l.empty());
}

TEST(Map, InsertKeepsAscendingOrderAndReplaces) {
    Common::map<std::string, std::string> m;
    // Neither sorted nor reverse sorted, and with an empty key, which must come out first.
    const char* keys[] = {"b", "ab", "", "a", "c"};
    for (const char* k : keys) {
        Common::pair<Common::map<std::string, std::string>::iterator, bool> r =
            m.insert(Common::pair<std::string, std::string>(k, std::string("v") + k));
        EXPECT_TRUE(r.second);
        EXPECT_EQ(k, r.first->first);
    }
    EXPECT_EQ(",a,ab,b,c,", keysOf(m));

    // The key exists, so second is false, yet the value is replaced; std::map::insert would have
    // kept the old one.
    Common::pair<Common::map<std::string, std::string>::iterator, bool> again =
        m.insert(Common::pair<std::string, std::string>("ab", "new"));
    EXPECT_FALSE(again.second);
    EXPECT_EQ("new", again.first->second);
    EXPECT_EQ(5u, m.size());
    EXPECT_EQ(",a,ab,b,c,", keysOf(m));
}

TEST(Map, AMovedMapKeepsItsEntriesAndLookupsAndLeavesAnEmptyOne) {
    Common::map<std::string, std::string> source;
    for (const char* k : {"m", "c", "x"})
        source.insert(Common::pair<std::string, std::string>(k, std::string("v") + k));  // "x" cached
    Common::map<std::string, std::string> moved(std::move(source));
    EXPECT_EQ("c,m,x,", keysOf(moved));
    EXPECT_EQ("vx", moved.find("x")->second);
    EXPECT_EQ("vc", moved.find("c")->second);
    // Sorts before all moved entries, so the new map must also be able to insert at its front.
    moved["a"] = "va";
    EXPECT_EQ("a,c,m,x,", keysOf(moved));
    EXPECT_EQ(4u, moved.size());

    EXPECT_TRUE(source.empty());
    EXPECT_EQ(0u, source.size());
    // "x" was the last key inserted into source. A cached position that survived the move would
    // lead to an entry now owned by the other map.
    EXPECT_TRUE(source.find("x") == source.end());
    source["b"] = "vb";
    EXPECT_EQ("b,", keysOf(source));
}

// The index keeps a few entries in the map itself and more on the heap: a
// moved map must answer from either.
TEST(Map, MovedMapsAnswerLookupsAtEverySize) {
    for (unsigned count : {1u, 5u, 6u, 7u, 13u, 40u}) {
        Common::map<std::string, unsigned> source;
        // Inserts from the highest number down. The order in the map is textual, so "k10" comes
        // before "k2".
        for (unsigned k = count; k > 0; --k)
            source["k" + std::to_string(k)] = k;
        Common::map<std::string, unsigned> moved(std::move(source));
        EXPECT_EQ(count, moved.size());
        for (unsigned k = 1; k <= count; ++k) {
            Common::map<std::string, unsigned>::iterator found = moved.find("k" + std::to_string(k));
            ASSERT_TRUE(found != moved.end()) << count << " " << k;
            EXPECT_EQ(k, found->second);
        }
        EXPECT_TRUE(moved.find("k0") == moved.end());
        // "k0" sorts before every other key here, so it must become the first entry whatever the
        // size.
        moved["k0"] = 0;
        EXPECT_EQ("k0", moved.begin()->first);
        EXPECT_EQ(0u, source.size());
        // The emptied source must take new entries and find them, without traces of the old index.
        source["a"] = 1;
        EXPECT_EQ(1u, source.find("a")->second);
    }
}

TEST(Map, IndexCreatesMissingKeyWithDefault) {
    Common::map<unsigned short, unsigned short> m;
    // Reading a missing key creates it with value 0, which is why the size becomes 1.
    EXPECT_EQ(0, m[7]);
    EXPECT_EQ(1u, m.size());
    m[3] = 9;
    m[7] = 1;
    EXPECT_EQ(2u, m.size());
    EXPECT_EQ(3, m.begin()->first);
    EXPECT_EQ(9, m[3]);
    // find only looks: a missing key gives end.
    EXPECT_TRUE(m.find(5) == m.end());
}

TEST(Map, CacheDoesNotOutliveItsEntry) {
    Common::map<std::string, int> m;
    m.insert(Common::pair<std::string, int>("x", 1));  // cached
    m.insert(Common::pair<std::string, int>("y", 2));  // cached now
    EXPECT_EQ(1u, m.erase(std::string("y")));
    // The erased entry was the cached one, so a cache left in place would answer with a freed
    // entry.
    EXPECT_TRUE(m.find("y") == m.end());
    m["y"] = 5;
    EXPECT_EQ(5, m["y"]);

    // Erasing through an iterator and clearing must drop the cached position just as erasing by
    // key does.
    m.erase(m.find("y"));
    m.clear();
    EXPECT_TRUE(m.find("x") == m.end());
    EXPECT_TRUE(m.find("y") == m.end());

    // A copy answers from its own entries.
    Common::map<std::string, int> a;
    a["k"] = 1;
    Common::map<std::string, int> b(a);
    b["k"] = 2;
    // Were b's cache or index copied as it stands from a, it would now point at destroyed entries.
    a.clear();
    EXPECT_EQ(2, b["k"]);
    EXPECT_EQ(1u, b.size());
}

TEST(Vector, SparseIndexesAndErase) {
    Common::vector<std::string> v;
    // The vector stores entries by index, so setting 0 and 5 gives two elements, not six. Reading
    // the missing index 3 below adds a third.
    v[0] = "a";
    v[5] = "f";
    EXPECT_EQ(2u, v.size());
    EXPECT_EQ("", v[3]);
    EXPECT_EQ(3u, v.size());

    Common::vector<int> w;
    for (int i = 0; i < 4; ++i)
        w.push_back(i * 10);
    EXPECT_EQ(4u, w.size());
    // Removes 10 and moves the later indexes down by one, so 20 is found at 1 and 30 at 2.
    w.erase(w.begin() + 1);
    ASSERT_EQ(3u, w.size());
    EXPECT_EQ(0, w[0]);
    EXPECT_EQ(20, w[1]);
    EXPECT_EQ(30, w[2]);
    w.push_back(40);
    EXPECT_EQ(40, w[3]);
    // Iterator arithmetic stops at either end instead of running out of the range.
    EXPECT_TRUE(w.begin() + 100 == w.end());
    EXPECT_TRUE(w.end() - 100 == w.begin());
    w.pop_back();
    EXPECT_EQ(3u, w.size());
    int sum = 0;
    for (Common::vector<int>::iterator i = w.begin(); i != w.end(); ++i)
        sum += *i;
    // After 40 is popped, 0, 20 and 30 remain.
    EXPECT_EQ(50, sum);
    w.clear();
    EXPECT_EQ(0, w[0]);  // reading an empty vector gives a default element
}

// A node held only by the one pointer that is moved on to the next node.
struct ChainNode {
    explicit ChainNode(int n) : id(n) {}
    int id;
    Common::shared_ptr<ChainNode> next;
};

// The new share is taken before the old one goes: the old object may hold
// the only other share of the new one, which must not be freed on the way.
TEST(SharedPtr, AssigningAShareTheOldObjectHoldsDoesNotFreeIt) {
    Common::shared_ptr<ChainNode> p(new ChainNode(1));
    p->next = Common::shared_ptr<ChainNode>(new ChainNode(2));
    p = p->next;   // the old node, and with it its share of the next, goes
    EXPECT_EQ(2, p->id);
    // Node 1 is gone and its share with it, so p holds the only one.
    EXPECT_EQ(1u, p.use_count());
}

TEST(SharedPtr, LastCopyDeletesOnce) {
    Tracked::deleted = 0;
    {
        Common::shared_ptr<Tracked> first(new TrackedChild(1));
        Common::shared_ptr<Tracked> second(first);
        EXPECT_EQ(2u, first.use_count());
        // Drops one of two shares, so nothing may be deleted yet.
        first = Common::shared_ptr<Tracked>();
        EXPECT_EQ(0, Tracked::deleted);
        EXPECT_EQ(1, second->id);
        // Releasing the old share first would delete the object here, since this is its only one.
        second = second;
        EXPECT_EQ(1u, second.use_count());
        // The cast result joins the same count, so second reports 2 and the object is still
        // deleted just once.
        Common::shared_ptr<TrackedChild> child = Common::dynamic_pointer_cast<TrackedChild>(second);
        ASSERT_TRUE(child);
        EXPECT_EQ(2u, second.use_count());
    }
    EXPECT_EQ(1, Tracked::deleted);
    EXPECT_EQ(0, Tracked::alive);

    Common::shared_ptr<Tracked> empty;
    EXPECT_TRUE(empty == nullptr);
    // An empty pointer reports a count of 1, where std::shared_ptr would report 0.
    EXPECT_EQ(1u, empty.use_count());
    Common::shared_ptr<Tracked> p(new Tracked(2));
    p.dispose();
    EXPECT_FALSE(p);
    // The counter was not reset after the block above: one delete there and one by dispose.
    EXPECT_EQ(2, Tracked::deleted);
}

TEST(CopyPtr, CopiesNeverShareBytes) {
    struct Payload {
        unsigned char bytes[16];
    };
    // A default-constructed copy_ptr already owns a Payload, with its bytes set to zero.
    Common::copy_ptr<Payload> source;
    for (unsigned char b : source->bytes)
        EXPECT_EQ(0, b);
    source->bytes[0] = 7;
    Common::copy_ptr<Payload> copy(source);
    copy->bytes[0] = 9;
    EXPECT_EQ(7, source->bytes[0]);
    // Assignment copies the bytes into a separate buffer, so the contents match while the
    // addresses differ.
    source = copy;
    EXPECT_EQ(9, source->bytes[0]);
    EXPECT_NE(source.get(), copy.get());

    // Raw takes a size in bytes, so 63 is the last valid index. A copy must keep both the size and
    // the raw mark.
    Common::copy_ptr<unsigned char> raw = Common::copy_ptr<unsigned char>::Raw(64);
    raw.get()[63] = 1;
    Common::copy_ptr<unsigned char> rawCopy(raw);
    EXPECT_TRUE(rawCopy.isRaw());
    EXPECT_EQ(64u, rawCopy.getSize());
    EXPECT_EQ(1, rawCopy.get()[63]);

    // The number is an element count, not a value: four shorts, indexes 0 to 3.
    Common::copy_ptr<unsigned short> array(4);
    array[3] = 5;
    Common::copy_ptr<unsigned short> arrayCopy;
    arrayCopy = array;
    EXPECT_EQ(4u, arrayCopy.getCount());
    EXPECT_EQ(5, arrayCopy[3]);
    arrayCopy.Release();
    EXPECT_EQ(nullptr, arrayCopy.get());

    // Copying from its own buffer keeps the bytes (the old buffer goes last).
    array.Copy(array.get());
    EXPECT_EQ(5, array[3]);
}

namespace {
struct Node {
    virtual ~Node() {}
    virtual Common::shared_ptr<Node> cloneImpl() const = 0;
    std::string name;
};
// CloneableInherit derives from Node and supplies cloneImpl. It is given Leaf itself, so that the
// copy is a whole Leaf and not just its Node part.
struct Leaf : Common::CloneableInherit<Node, Common::shared_ptr<Node>, Leaf> {
    int weight = 0;
};
} // namespace

TEST(Cloneable, CloneIsDistinctAndEqual) {
    Leaf leaf;
    leaf.name = "disk";
    leaf.weight = 3;
    const Node& asNode = leaf;
    Common::shared_ptr<Node> clone = asNode.cloneImpl();
    ASSERT_TRUE(clone);
    EXPECT_NE(static_cast<const Node*>(&leaf), clone.get());
    EXPECT_EQ("disk", clone->name);
    // The caller receives the only share, so the clone dies with it.
    EXPECT_EQ(1u, clone.use_count());
    Common::shared_ptr<Leaf> typed = Common::dynamic_pointer_cast<Leaf>(clone);
    ASSERT_TRUE(typed);
    // weight exists only in Leaf; its survival shows that the clone was not cut down to the base.
    EXPECT_EQ(3, typed->weight);
}

namespace {
struct Keyed {
    int key;
    // Not compared by the predicates; it shows which of two equal keys came first.
    int tag;
};
struct ByKey {
    bool operator()(const Keyed& a, const Keyed& b) const { return a.key < b.key; }
};
// Not a valid ordering for std::sort, which requires that an element is not less than itself; this
// sort has to cope with it.
struct Always {
    bool operator()(const Keyed&, const Keyed&) const { return true; }
};
} // namespace

TEST(Sort, ExchangeSortOfNeighbours) {
    Common::list<std::string> texts;
    const char* in[] = {"b", "ab", "", "a", "c"};
    for (const char* t : in)
        texts.push_back(t);
    Common::sort(texts.begin(), texts.end(), Common::LessThanPredicate<std::string>());
    std::string joined;
    for (const std::string& t : texts)
        joined += t + ",";
    EXPECT_EQ(",a,ab,b,c,", joined);

    // Equal elements are exchanged whenever they meet: two equal ones end
    // reversed; a predicate true both ways never exchanges.
    Common::vector<Keyed> v;
    v.push_back(Keyed{1, 0});
    v.push_back(Keyed{1, 1});
    Common::sort(v.begin(), v.end(), ByKey());
    // Neither element is less than the other, so the pair is exchanged and tag 1 comes first.
    EXPECT_EQ(1, v[0].tag);
    EXPECT_EQ(0, v[1].tag);
    Common::vector<Keyed> w;
    w.push_back(Keyed{2, 0});
    w.push_back(Keyed{1, 1});
    Common::sort(w.begin(), w.end(), Always());
    // The keys 2 and 1 are out of order, but the predicate accepts every pair, so nothing moves.
    EXPECT_EQ(0, w[0].tag);

    Common::vector<std::string> single;
    single.push_back("z");
    Common::sort(single.begin(), single.end());
    EXPECT_EQ("z", single[0]);
}

TEST(Set, DistinctAscendingAndDifference) {
    Common::set<std::string> words;
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(words.insert("raid").second);
    EXPECT_FALSE(words.insert("raid").second);
    words.insert("array");
    words.insert("");
    EXPECT_EQ(3u, words.size());
    EXPECT_EQ("", *words.begin());
    EXPECT_TRUE(words.contains("array"));

    Common::set<std::string> topic;
    topic.insert("array");
    Common::set<std::string> missing;
    // Both ranges must be ascending, which the sets ensure. Taking "array" from "", "array" and
    // "raid" leaves the empty word and "raid".
    Common::set_difference(words.begin(), words.end(), topic.begin(), topic.end(),
                           Common::inserter(missing, missing.begin()));
    std::string joined;
    for (Common::set<std::string>::iterator i = missing.begin(); i != missing.end(); ++i)
        joined += *i + ",";
    EXPECT_EQ(",raid,", joined);

    Common::vector<unsigned int> a, b, out;
    for (unsigned int x : {1u, 3u, 5u, 7u})
        a.push_back(x);
    for (unsigned int x : {3u, 4u, 7u})
        b.push_back(x);
    // The intersection overwrites existing elements, so room is made first. Three is enough, as
    // the result cannot exceed the shorter input.
    out.assign(3, 0);
    Common::vector<unsigned int>::iterator end =
        Common::set_intersection(a.begin(), a.end(), b.begin(), b.end(), out.begin());
    // The result 3, 7 fills two of the three places; the returned iterator marks where the unused
    // rest begins.
    out.erase(end, out.end());
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(3u, out[0]);
    EXPECT_EQ(7u, out[1]);
}

TEST(ForEach, OneCopyCarriesState) {
    struct Count {
        int n = 0;
        void operator()(int v) { n += v; }
    };
    Common::list<int> l;
    l.push_back(2);
    l.push_back(3);
    // for_each returns the function object it used. Had elements been given to separate copies, n
    // would not reach 2 + 3.
    EXPECT_EQ(5, Common::for_each(l.begin(), l.end(), Count()).n);
}

namespace {

// Descending order: such a map is not indexed and keeps its own scan.
struct Greater {
    bool operator()(unsigned a, unsigned b) const { return a > b; }
};

// Applies one pseudo-random step to a map and to a reference, then checks
// that lookups, order and size agree.
template <class M, class Key>
void checkStep(M& m, std::map<unsigned, int>& reference, unsigned step, Key (*key)(unsigned)) {
    // Gives 13, 75, 40 for steps 0, 1, 2. As 97 is prime and does not divide 7919, any 97
    // consecutive steps visit each key from 0 to 96 once. The operation repeats every 5 steps, so
    // within 485 steps each key meets each case.
    const unsigned k = (step * 7919u + 13u) % 97u;
    const int v = static_cast<int>(step);
    switch (step % 5) {
    case 0:
    case 1: {
        const bool added = m.insert(Common::pair<Key, int>(key(k), v)).second;
        // Must run before the reference is updated below, while it still tells whether the key was
        // new.
        EXPECT_EQ(added, reference.count(k) == 0);
        reference[k] = v;
        break;
    }
    case 2:
        // A missing key starts at 0 on both sides, so both end at 1.
        m[key(k)] += 1;
        reference[k] += 1;
        break;
    case 3:
        // Both return the number of removed entries, 0 for a missing key and otherwise 1.
        EXPECT_EQ(m.erase(key(k)), reference.erase(k));
        break;
    default: {
        typename M::iterator found = m.find(key(k));
        if (found != m.end()) {
            found = m.erase(found);
            reference.erase(k);
        }
        break;
    }
    }
    // Probes nine keys, 0, 11, 22 and so on up to 88, present or not. The ASSERT macros return
    // only from this function and need it to return void.
    for (unsigned probe = 0; probe < 97u; probe += 11u) {
        typename M::iterator found = m.find(key(probe));
        ASSERT_EQ(found != m.end(), reference.count(probe) == 1) << "key " << probe << " at step " << step;
        if (found != m.end()) {
            EXPECT_TRUE(found->first == key(probe));
            // The presence check above has passed, so indexing the reference finds an entry and
            // does not create one.
            EXPECT_EQ(found->second, reference[probe]);
        }
    }
    ASSERT_EQ(m.size(), reference.size());
}

unsigned numberKey(unsigned k) { return k; }
// Text order differs from number order, so the same steps insert at other places than in the
// number map.
std::string textKey(unsigned k) { return "k" + std::to_string(k); }

} // namespace

TEST(Map, EntriesAppendedInOrderAreFoundAndCounted) {
    Common::map<std::string, int> m;
    // Appends entries that are already in key order; later lookups, inserts and erases must treat
    // them like any others.
    m.push_back_ordered(Common::map<std::string, int>::value_type("a", 1));
    m.push_back_ordered(Common::map<std::string, int>::value_type("b", 2));
    m["c"] = 3;
    EXPECT_EQ(3u, m.size());
    ASSERT_NE(m.find("b"), m.end());
    EXPECT_EQ(2, m.find("b")->second);
    EXPECT_EQ(1u, m.erase("a"));
    EXPECT_EQ(2u, m.size());
    EXPECT_EQ("b", m.begin()->first);
}

TEST(Map, LookupsAndOrderAgreeWithAReferenceThroughManyChanges) {
    Common::map<unsigned, int> numbers;
    Common::map<std::string, int> texts;
    Common::map<unsigned, int, Greater> descending;
    std::map<unsigned, int> rn, rt, rd;
    // Each map has its own reference but gets the same steps, so a mismatch in just one points at
    // its key type or order.
    for (unsigned step = 0; step < 600; ++step) {
        checkStep(numbers, rn, step, numberKey);
        checkStep(texts, rt, step, textKey);
        checkStep(descending, rd, step, numberKey);
        // True at steps 149, 299, 449 and 599.
        if (step % 150 == 149) {
            // A copy and an assigned map answer from their own entries.
            Common::map<std::string, int> copy(texts), assigned;
            assigned = texts;
            // Clearing the original before the lookups exposes any copy that still refers to its
            // entries.
            texts.clear();
            rt.clear();
            for (Common::map<std::string, int>::iterator i = copy.begin(); i != copy.end(); ++i)
                EXPECT_EQ(assigned.find(i->first)->second, i->second);
            texts = copy;
            // Rebuilds the reference from the restored map by cutting the leading "k" from each
            // key, so that later steps compare equal states again.
            for (Common::map<std::string, int>::iterator i = texts.begin(); i != texts.end(); ++i)
                rt[static_cast<unsigned>(std::stoul(i->first.substr(1)))] = i->second;
        }
    }
    std::string order, expected;
    for (Common::map<unsigned, int>::iterator i = numbers.begin(); i != numbers.end(); ++i)
        order += std::to_string(i->first) + ",";
    for (const auto& r : rn)
        expected += std::to_string(r.first) + ",";
    EXPECT_EQ(expected, order);
    // Starts above every key, as keys end at 96; each later key must be strictly smaller.
    unsigned last = ~0u;
    for (Common::map<unsigned, int, Greater>::iterator i = descending.begin(); i != descending.end(); ++i) {
        EXPECT_LT(i->first, last);
        last = i->first;
    }
}

TEST(Vector, EraseRenumbersUnderTheMapsIndex) {
    Common::vector<int> w;
    for (int i = 0; i < 40; ++i)
        w.push_back(i);
    // Positions count in the already shortened vector: round 0 removes value 0, round 1 at
    // position 3 removes 4, round 2 at position 6 removes 8, and so on to 36.
    for (int round = 0; round < 10; ++round)
        w.erase(w.begin() + 3 * round);
    ASSERT_EQ(30u, w.size());
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i)
        expected.push_back(i);
    for (int round = 0; round < 10; ++round)
        expected.erase(expected.begin() + 3 * round);
    for (unsigned i = 0; i < 30; ++i)
        EXPECT_EQ(expected[i], w[i]) << i;
    w[35] = 7;  // a new index past the end goes after the renumbered ones
    // Only one entry is added; the indexes 30 to 34 stay unused.
    EXPECT_EQ(31u, w.size());
    EXPECT_EQ(7, w[35]);
}

TEST(List, ACopyThatFailsPartWayFreesWhatItHadCopiedInsteadOfLeakingIt) {
    {
        Common::list<Budgeted> source;
        for (int i = 0; i < 5; ++i)
            source.push_back(Budgeted(i));
        // Taken before the failing copy, so equality afterwards means that the two finished copies
        // were destroyed again.
        const int held = Budgeted::alive;
        Budgeted::copiesLeft = 2;
        EXPECT_THROW(Common::list<Budgeted> copy(source), std::bad_alloc);
        Budgeted::copiesLeft = -1;
        EXPECT_EQ(held, Budgeted::alive);
    }
    EXPECT_EQ(0, Budgeted::alive);
}

TEST(Map, AnAssignmentThatFailsPartWayLeavesAnEmptyUsableMapNotAStaleIndex) {
    // The copy fails at the first element of the first value's list, and at
    // the second element of the second one.
    for (int budget : {0, 4}) {
        {
            Common::map<int, Common::list<Budgeted> > source, target;
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < 3; ++i)
                    source[k].push_back(Budgeted(i));
            // Taken before target gets its own elements. Equality after the failure therefore
            // shows that both the old contents and the partial copies are gone.
            const int held = Budgeted::alive;
            target[7].push_back(Budgeted(7));
            target[8].push_back(Budgeted(8));
            // A budget of 4 covers the three elements of key 0 and the first of key 1, so the next
            // copy throws.
            Budgeted::copiesLeft = budget;
            EXPECT_THROW(target = source, std::bad_alloc) << budget;
            Budgeted::copiesLeft = -1;
            EXPECT_EQ(held, Budgeted::alive) << budget;
            EXPECT_TRUE(target.empty()) << budget;
            EXPECT_EQ(0u, target.size()) << budget;
            // Key 7 was in target before and key 1 comes from source: neither the old index nor a
            // partly built one may answer.
            EXPECT_TRUE(target.find(7) == target.end()) << budget;
            EXPECT_TRUE(target.find(1) == target.end()) << budget;
            // It takes a copy again once the copies can be made.
            target = source;
            EXPECT_EQ(3u, target.size()) << budget;
            EXPECT_EQ(3u, target[2].size()) << budget;
        }
        EXPECT_EQ(0, Budgeted::alive) << budget;
    }
}
