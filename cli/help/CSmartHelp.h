#ifndef VEK_CLI_HELP_CSMARTHELP_H
#define VEK_CLI_HELP_CSMARTHELP_H

// The help-topic search of one help command: builds the whole topic table,
// keeps the topics whose keywords and command word hold every word of the
// search, and renders the kept topics as a description and an example
// section. Words are lower-cased (A to Z only), a double-quoted phrase is
// one word, and a lower-case s outside quotes is dropped everywhere.

#include <string>

#include "foundation/List.h"
#include "foundation/Set.h"

class CSmartHelp {
public:
    struct CHelpTopic {
        std::string keywords;
        std::string description;
        std::string examples;
        std::string targetText;
        std::string command;
        std::string parameters;
        std::string extraExamples;
    };
    typedef Common::set<std::string> TokenSet;

    // A non-empty intro replaces the description section's heading; an
    // intro of one blank also drops the line break before the first topic.
    CSmartHelp(const std::string& query, std::string intro);

    // Appends a topic at the end of the table.
    void addTopic(const std::string& keywords, const std::string& description, const std::string& examples,
                  const std::string& targetText, const std::string& command, const std::string& parameters,
                  const std::string& extraExamples);
    // The distinct words of the text in ascending byte order.
    TokenSet createTokenSet(const std::string& text) const;
    std::string getDescriptionSection() const;
    std::string getExampleSection(bool includeExtraExamples) const;
    // True when the search kept at least one topic.
    bool found() const { return m_found; }
    const Common::list<CHelpTopic>& topics() const { return m_topics; }

private:
    Common::list<CHelpTopic> m_topics;
    std::string m_query;
    bool m_found;
    std::string m_intro;
};

#endif
