#ifndef VEK_REPORTS_GENERATOR_REPORTESCAPING_H
#define VEK_REPORTS_GENERATOR_REPORTESCAPING_H

// The one escaping function of each report form, and the replacement they
// are built on.

#include <string>

namespace VEKSDL_PRIVATE {

// A copy of source with every occurrence of from (not empty) replaced by to;
// each search resumes after the text just inserted.
std::string ReplaceAll(const std::string& source, const std::string& from, const std::string& to);

// An XML attribute value: the five specials escaped, and characters XML
// cannot carry (C0 controls but tab, LF and CR; bytes not forming UTF-8)
// written as U+FFFD.
std::string xmlAttributeText(const std::string& value);
// The same, appended to out.
void appendXmlAttributeText(std::string& out, const std::string& value);
// An XML element or attribute name: characters that cannot stand in a name
// are written as "_".
std::string xmlName(const std::string& name);
// The same, appended to out.
void appendXmlName(std::string& out, const std::string& name);

// A text of an HTML page: the eight replacements.
std::string htmlText(const std::string& text);
void appendHtmlText(std::string& out, const std::string& text);
// A text inside a single-quoted script argument of a link: backslashes and
// single quotes get a backslash in front, then the eight replacements.
std::string htmlScriptArgument(const std::string& text);
void appendHtmlScriptArgument(std::string& out, const std::string& text);

// The contents of a JSON string: quote and backslash escaped, controls as
// \u00XX, bytes not forming UTF-8 as \ufffd.
std::string jsonText(const std::string& text);

} // namespace VEKSDL_PRIVATE

#endif
