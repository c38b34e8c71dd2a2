#ifndef VEK_TESTS_REPORTS_FORMTOOLS_H
#define VEK_TESTS_REPORTS_FORMTOOLS_H

// The standard tools that check a written report form, and the checkers
// they run.

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace FormTools {

// Checks an HTML page: parsed by an HTML5 parser, every element and
// attribute is one the writers make, the device tables are as many as given
// ("-": any number) and the given texts appear as text.
constexpr const char* kHtmlCheck = R"PY(
import sys, html5lib
page = open(sys.argv[1], 'rb').read().decode('utf-8', 'replace')
doc = html5lib.parse(page, namespaceHTMLElements=False)
tags = {'html', 'head', 'meta', 'body', 'table', 'tbody', 'caption', 'tr', 'td', 'th', 'a', 'br', 'span', 'script', 'b'}
attrs = {'id', 'border', 'cellspacing', 'cellpadding', 'width', 'class', 'style', 'title', 'onclick', 'nowrap',
         'align', 'valign', 'rowspan', 'colspan', 'height', 'language', 'charset'}
for e in doc.iter():
    if e.tag not in tags: sys.exit('element made from a value: %r' % e.tag)
    for name in e.attrib:
        if name not in attrs: sys.exit('attribute made from a value: %r' % name)
    if e.tag == 'script' and not (e.text or '').startswith('AddFilterToIcon('):
        sys.exit('script made from a value: %r' % e.text)
tables = [t for t in doc.iter('table') if t.get('class') == 'dataTable']
if sys.argv[2] != '-' and len(tables) != int(sys.argv[2]): sys.exit('device tables: %d' % len(tables))
text = ''.join(doc.itertext())
for wanted in sys.argv[3:]:
    if wanted not in text: sys.exit('missing text: %r' % wanted)
)PY";

// Checks the wear-gauge script assigns one JSON object; with a model, that
// the first drive carries it and its wear gauge.
constexpr const char* kJsonCheck = R"PY(
import sys, json
script = open(sys.argv[1], 'rb').read().decode('utf-8')
prefix = 'var SSDWearGaugeReportJSON = '
if not script.startswith(prefix): sys.exit('no variable')
report = json.loads(script[len(prefix):])['SSDWearGaugeReport']
if len(sys.argv) > 2:
    drive = report['DeviceList'][0]['DeviceList'][0]
    if drive['marketingName'] != sys.argv[2]: sys.exit('model: %r' % drive['marketingName'])
    if len(drive['SSDWearGauge']) != 2: sys.exit('gauge')
)PY";

inline bool available(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}
inline bool pythonHas(const char* module) {
    return std::system((std::string("/usr/bin/python3 -c 'import ") + module + "' 2>/dev/null").c_str()) == 0;
}
// What a shell command prints on standard output; true when it ran and
// succeeded.
inline bool capture(const std::string& command, std::string& out) {
    out.clear();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    return ::pclose(pipe) == 0;
}
inline int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
inline std::string escapeQuotes(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out;
}
// The length of the longest CR LF ended line of a text form.
inline std::size_t longestLine(const std::string& text) {
    std::size_t longest = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        longest = std::max(longest, end - start);
        start = end + 2;
    }
    return longest;
}

// The lines of a text split at CR LF.
inline std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The first line longer than width outside the tables (a header line, its
// rule line of hyphen runs and the rows up to the empty line), which are
// never wrapped; empty when none.
inline std::string firstValueLineOver(const std::string& text, std::size_t width) {
    const std::vector<std::string> lines = textLines(text);
    const auto isRule = [](const std::string& line) {
        return line.find('-') != std::string::npos && line.find_first_not_of(" -") == std::string::npos;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size() && isRule(lines[i + 1])) {
            while (i < lines.size() && !lines[i].empty())
                ++i;
            continue;
        }
        if (lines[i].size() > width)
            return lines[i];
    }
    return std::string();
}

// A text as one shell word.
inline std::string quoted(const std::string& text) { return "'" + escapeQuotes(text) + "'"; }

} // namespace FormTools

#endif
