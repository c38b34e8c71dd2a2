#ifndef VEK_TESTS_DIAGNOSTICS_FEATURES_FEATUREPAGEFIXTURE_H
#define VEK_TESTS_DIAGNOSTICS_FEATURES_FEATUREPAGEFIXTURE_H

// The feature-pages scenario on the simulated host: its controllers
// discovered, one of them read by GetFeaturePagesData into a fresh
// diagnostic root, and the printed tree cut down to what a case compares.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "command/ReaderCommands.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "tests/diagnostics/DiagnosticTreePrinter.h"
#include "tests/storage/DiscoverySim.h"
#include "tests/TestData.h"

namespace FeaturePageFixture {

typedef std::vector<std::string> Lines;
using DiscoverySim::DevicePtr;

inline std::string scenarioText() {
    std::ifstream in(TestDataPath("sim/feature-pages.json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A defined bit's entry line and an unknown bit's, as the printer shows them.
inline std::string E(int position, int bit, const char* pair, const char* meaning) {
    return "BIT_POSITION BIT_VALUE=" + std::to_string(bit) + " META_VALUE=(" + DiagnosticTree::shortName(pair) + "," + meaning +
           ") VALUE=" + std::to_string(position);
}
inline std::string U(int position) {
    return "BIT_POSITION BIT_VALUE=1 META_VALUE=(FLAG,ATTR_VALUE_FLAG_UNKNOWN) "
           "STATUS=ATTR_VALUE_STATUS_UNKNOWN_BIT_SET VALUE=" +
           std::to_string(position);
}

// The text after "key=" up to the next blank.
inline std::string field(const std::string& line, const std::string& key) {
    const std::string::size_type at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return std::string();
    const std::string::size_type from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

inline std::size_t depth(const std::string& line) { return line.find_first_not_of(' ') / 2; }

// One line per structure composite: its display name, then each member
// with entries and how many it has, in tree order.
inline Lines Summary(const Operations::DiagnosticNode& root) {
    Lines out;
    std::string member;
    std::map<std::string, int> counts;
    std::vector<std::string> order;
    const auto flush = [&]() {
        if (out.empty())
            return;
        for (const std::string& m : order)
            out.back() += " " + m + "=" + std::to_string(counts[m]);
        counts.clear();
        order.clear();
    };
    for (const std::string& line : DiagnosticTree::Lines(root)) {
        if (depth(line) == 1) {
            flush();
            out.push_back(field(line, "NAME"));
        } else if (depth(line) == 2) {
            member = field(line, "NAME");
        } else if (depth(line) == 3 && line.find("BIT_POSITION") != std::string::npos) {
            if (counts[member]++ == 0)
                order.push_back(member);
        }
    }
    flush();
    return out;
}

// The entry lines under the member composites of that name, unindented.
inline Lines Entries(const Operations::DiagnosticNode& root, const std::string& name) {
    Lines out;
    bool inside = false;
    for (const std::string& line : DiagnosticTree::Lines(root)) {
        if (depth(line) <= 2)
            inside = depth(line) == 2 && field(line, "NAME") == name;
        else if (inside && depth(line) == 3)
            out.push_back(line.substr(6));
    }
    return out;
}

class Host : public DiscoverySim::Test {
protected:
    Host() : DiscoverySim::Test(scenarioText()) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
    }
    // The discovered controller of the scenario's controller of that serial:
    // the one whose command the host takes for it.
    DevicePtr controller(const std::string& serial) {
        for (DevicePtr c : Below(root, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
            sim.Controllers().ClearHistory();
            GetSenseFeaturePages probe;
            probe(static_cast<Schema::ArrayController&>(*c));
            const std::vector<Sim::Command>& sent = sim.Controllers().History();
            const int index = sent.empty() ? -1 : sent.back().controller;
            if (index >= 0 && sim.Model().controllers[static_cast<std::size_t>(index)].serial == serial) {
                sim.Controllers().ClearHistory();
                return c;
            }
        }
        return DevicePtr();
    }
    Operations::DiagnosticNode read(const std::string& serial) {
        Operations::DiagnosticNode diagnostic =
            Operations::diagnosticNode(Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_DIAGNOSTIC_DATA,
                                       Operations::DiagnosticMap());
        DevicePtr c = controller(serial);
        if (!c.get()) {
            ADD_FAILURE() << "no controller " << serial;
            return diagnostic;
        }
        Operations::ReadDeviceDiagnosticInfo reader;
        reader.GetFeaturePagesData(*c, static_cast<Schema::ArrayController&>(*c), diagnostic);
        return diagnostic;
    }
    // The case controller's answer replaced by these subpages.
    Operations::DiagnosticNode readPages(const std::vector<Sim::FeaturePage>& pages) {
        sim.Model().FindController("FP-CASE")->featurePages = pages;
        return read("FP-CASE");
    }
};

// A subpage of the answer: its hex bytes, the length they give unless stated.
inline Sim::FeaturePage P(int page, int subpage, const std::string& hex, int length = -1) {
    Sim::FeaturePage p;
    p.page = static_cast<std::uint8_t>(page);
    p.subpage = static_cast<std::uint8_t>(subpage);
    p.data = hex;
    if (length >= 0)
        p.length = static_cast<std::uint16_t>(length);
    return p;
}

struct Case {
    const char* label;
    std::vector<Sim::FeaturePage> pages;
    Lines summary;          // Summary() of the whole tree
    const char* member;     // null: no entries compared
    Lines last;             // the member's last entries
};

class SubpageCases : public Host {
protected:
    void run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const Operations::DiagnosticNode root = readPages(c.pages);
            EXPECT_EQ(c.summary, Summary(root)) << c.label;
            if (c.member == nullptr)
                continue;
            const Lines all = Entries(root, c.member);
            const Lines tail(all.size() > c.last.size() ? all.end() - static_cast<long>(c.last.size()) : all.begin(),
                             all.end());
            EXPECT_EQ(c.last, tail) << c.label;
        }
    }
};

} // namespace FeaturePageFixture

#endif
