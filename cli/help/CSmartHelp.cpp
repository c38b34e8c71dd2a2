#include "cli/help/CSmartHelp.h"

#include "cli/console/CFormatter.h"
#include "foundation/Algorithm.h"

namespace {

// The topic table, in the order topics are searched and printed.
struct TopicRow {
    const char* keywords;
    const char* description;
    const char* examples;
    const char* targetText;
    const char* command;
    const char* parameters;
    const char* extraExamples;
};

const TopicRow kTopicRows[] = {
#define VEK_HELP_TOPIC(keywords, description, examples, targetText, command, parameters, extraExamples) \
    {keywords, description, examples, targetText, command, parameters, extraExamples},
#include "cli/help/HelpTopics.def"
#undef VEK_HELP_TOPIC
};

const unsigned int kWidth = 79;

std::string lowered(std::string word) {
    for (char& c : word)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return word;
}

} // namespace

CSmartHelp::CSmartHelp(const std::string& query, std::string intro) : m_query(query), m_found(false), m_intro(intro) {
    for (const TopicRow& row : kTopicRows)
        addTopic(row.keywords, row.description, row.examples, row.targetText, row.command, row.parameters,
                 row.extraExamples);
    const TokenSet wanted = createTokenSet(m_query);
    for (Common::list<CHelpTopic>::iterator topic = m_topics.begin(); topic != m_topics.end();) {
        const TokenSet own = createTokenSet(topic->keywords + " " + topic->command);
        TokenSet missing;
        Common::set_difference(wanted.begin(), wanted.end(), own.begin(), own.end(),
                               Common::inserter(missing, missing.begin()));
        if (missing.empty())
            ++topic;
        else
            topic = m_topics.erase(topic);
    }
    m_found = !m_topics.empty();
}

void CSmartHelp::addTopic(const std::string& keywords, const std::string& description, const std::string& examples,
                          const std::string& targetText, const std::string& command, const std::string& parameters,
                          const std::string& extraExamples) {
    m_topics.push_back(CHelpTopic{keywords, description, examples, targetText, command, parameters, extraExamples});
}

CSmartHelp::TokenSet CSmartHelp::createTokenSet(const std::string& text) const {
    TokenSet words;
    std::string word;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if (i + 1 == text.size())
                continue;
            if (text[i + 1] == '"') {
                ++i;
                continue;
            }
            // A phrase joins the current word unchanged, up to the closing
            // quote or the end of the text.
            const std::string::size_type close = text.find('"', i + 1);
            const std::string::size_type stop = close == std::string::npos ? text.size() : close;
            word.append(text, i + 1, stop - i - 1);
            i = stop;
        } else if (c == ' ') {
            if (i + 1 < text.size() && text[i + 1] == ' ')
                continue;
            words.insert(lowered(word));
            word.clear();
        } else if (c != 's') {
            word += c;
        }
    }
    if (!word.empty())
        words.insert(lowered(word));
    return words;
}

std::string CSmartHelp::getDescriptionSection() const {
    CFormatter formatter;
    std::string section = m_intro.empty() ? std::string("The following documentation pertains to your search:\n")
                                          : formatter.format(m_intro, "", kWidth);
    bool first = true;
    for (const CHelpTopic& topic : m_topics) {
        if (!first || m_intro != " ")
            section += "\n";
        first = false;
        // The console's own commands stand without a target.
        const bool console = topic.parameters == "vekcli -page" || topic.parameters == "version";
        std::string syntax =
            formatter.format(topic.parameters, (console ? " " : "<target> ") + topic.command + " ", kWidth);
        if (topic.command == "target")
            syntax = topic.parameters;
        if (!syntax.empty())
            section += syntax + "\n";
        std::string body = topic.description;
        if (!topic.targetText.empty())
            body += "The target " + topic.targetText;
        section += formatter.format(body + "\n", "   ", kWidth);
    }
    return section;
}

std::string CSmartHelp::getExampleSection(bool includeExtraExamples) const {
    CFormatter formatter;
    std::string body;
    for (const CHelpTopic& topic : m_topics) {
        const std::string examples =
            includeExtraExamples ? topic.examples + "\n" + topic.extraExamples : topic.examples;
        body += formatter.format(examples, "   ", kWidth) + "\n";
    }
    std::string head = "Examples:";
    if (body.find("1E") != std::string::npos)
        head += "\n(\"1E\" is a sample port name that may be different depending on the controller)";
    return head + "\n" + body;
}
