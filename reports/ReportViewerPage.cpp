/*
 * Builds the HTML page in which a report is viewed. The text is held in five raw string pieces
 * that are joined on each call, and the caller then puts the report's HTML in place of the
 * DiagHtmlOutput marker inside the element KDX_CONTAINER_AREA. The page body does not scroll: the
 * script sizes that element to the window on load and on resize, and the ScrollTo functions move
 * the report by setting the element's scrollTop. The element's id therefore ties the print style,
 * the script and the report's place together, and has to change in all three at once.
 */
#include "reports/ReportViewerPage.h"

namespace VEKSDL_PRIVATE {

namespace {

// The report viewer page; the HTML report replaces its insertion point.
const char* const kViewerPage[] = {
R"page(<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "http://www.w3.org/TR/html4/loose.dtd">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">
<title>KDX Report Viewer</title>
<style type="text/css">
body { margin: 0; padding: 0; background: #fff; font-family: Arial, sans-serif; font-size: 70%; }
hr { height: 1px; border: none; background: #ccc; color: #ccc; }
form { display: inline; }
table { border-collapse: collapse; font-size: 100%; }
td, th { padding: 2px 6px; vertical-align: top; text-align: left; }
th { font-weight: bold; }
a { color: #1a4c80; text-decoration: none; }
a:hover { text-decoration: underline; }
img { border: 0; }
.deviceTable { width: 100%; margin: 4px 0 12px 0; }
.captionRow td { background: #d9e2ec; font-weight: bold; border-bottom: 1px solid #9fb1c4; }
.attrName { width: 35%; color: #333; }
.attrValue { color: #000; }
.errorRow td { color: #a00000; }
.warningRow td { color: #8a5a00; }
.infoRow td { color: #004080; }
.sectionTitle { font-size: 130%; font-weight: bold; margin: 10px 0 4px 0; }
.deviceTitle { font-size: 150%; font-weight: bold; margin: 14px 0 6px 0; }
.icon { vertical-align: middle; margin-right: 4px; }
.indent1 { padding-left: 16px; }
.indent2 { padding-left: 32px; }
.indent3 { padding-left: 48px; }
.hexDump { font-family: "Courier New", monospace; white-space: pre; }
.note { font-style: italic; color: #555; }
.statusOK { color: #007000; }
.statusFailed { color: #c00000; font-weight: bold; }
.statusDegraded { color: #b06000; }
.summaryTable td { border-bottom: 1px solid #eee; }
.linkList { margin: 4px 0; padding-left: 18px; }
.linkList li { margin: 2px 0; }
.metaTable td { color: #444; }
.tocTitle { font-weight: bold; margin-top: 8px; }
.indent4 { padding-left: 64px; }
.indent5 { padding-left: 80px; }
.indent6 { padding-left: 96px; }
.indent7 { padding-left: 112px; }
.indent8 { padding-left: 128px; }
.indent9 { padding-left: 144px; }
.indent10 { padding-left: 160px; }
.indent11 { padding-)page",
R"page(left: 176px; }
.indent12 { padding-left: 192px; }
.indent13 { padding-left: 208px; }
.indent14 { padding-left: 224px; }
.indent15 { padding-left: 240px; }
.indent16 { padding-left: 256px; }
.indent17 { padding-left: 272px; }
.indent18 { padding-left: 288px; }
.indent19 { padding-left: 304px; }
.indent20 { padding-left: 320px; }
.indent21 { padding-left: 336px; }
.indent22 { padding-left: 352px; }
.indent23 { padding-left: 368px; }
.indent24 { padding-left: 384px; }
.deviceList { list-style: none; margin: 0; padding: 0; }
.deviceList li { margin: 1px 0; padding: 1px 0; }
.controllerHeading { font-size: 140%; font-weight: bold; color: #1a4c80; margin: 16px 0 4px 0; }
.arrayHeading { font-size: 120%; font-weight: bold; margin: 12px 0 4px 0; }
.driveHeading { font-weight: bold; margin: 8px 0 2px 0; }
.errorList { margin: 4px 0 8px 0; padding-left: 18px; color: #a00000; }
.warningList { margin: 4px 0 8px 0; padding-left: 18px; color: #8a5a00; }
.infoList { margin: 4px 0 8px 0; padding-left: 18px; color: #004080; }
.metaName { font-weight: bold; padding-right: 12px; }
.metaValue { color: #222; }
.collapsed { display: none; }
.expanded { display: block; }
.captionRow td a { color: #0d2f55; }
.subCaptionRow td { background: #eef2f6; font-weight: bold; }
.oddRow td { background: #fafafa; }
.evenRow td { background: #fff; }
.numeric { text-align: right; font-family: "Courier New", monospace; }
.timeStamp { color: #666; white-space: nowrap; }
.headerTable { margin: 6px 0 10px 0; }
.headerTable td { padding: 1px 8px 1px 0; }
.footer { margin: 20px 0 8px 0; color: #888; font-size: 90%; }
@media print {
  body { font-size: 9pt; }
  #KDX_CONTAINER_AREA { position: static !important; overflow: visible !important; }
  .collapsed { display: block; }
  a { color: #000; }
}
.sensorTable td { padding: 1px 10px 1px 0; }
.portTable td { padding: 1px 10px 1px 0; }
.cacheTable td { padding: 1px 10px 1px 0; }
.encryptionTable td { padding: 1px 10px 1px 0; }
.expanderTable td { padding: 1px 1)page",
R"page(0px 1px 0; }
.enclosureTable td { padding: 1px 10px 1px 0; }
.logicalDriveTable td { padding: 1px 10px 1px 0; }
.physicalDriveTable td { padding: 1px 10px 1px 0; }
.risTable td { font-family: "Courier New", monospace; padding: 0 6px 0 0; }
.eventTable td { padding: 1px 8px 1px 0; border-bottom: 1px dotted #ddd; }
.eventClass { color: #1a4c80; font-weight: bold; }
.eventDetail { color: #333; }
.ssdWear { color: #004080; font-weight: bold; }
.ssdWearLow { color: #a00000; font-weight: bold; }
.bigNote { font-size: 110%; font-style: italic; color: #555; margin: 6px 0; }
.missingValue { color: #999; }
.legend { margin: 8px 0; color: #555; }
.legend span { margin-right: 12px; }
.tabBar { margin: 4px 0; border-bottom: 1px solid #9fb1c4; }
.tabBar a { padding: 2px 10px; margin-right: 2px; background: #eef2f6; border: 1px solid #9fb1c4; }
.legend b { font-weight: bolder; }
</style>
<script type="text/javascript">
function onLoadHandler()
{
   onResizeHandler();
}

function onResizeHandler()
{
   var container = document.getElementById("KDX_CONTAINER_AREA");
   if (container)
   {
      container.style.width = document.body.clientWidth + "px";
      container.style.height = document.body.clientHeight + "px";
   }
}

function showXMLError(target, error)
{
   target.innerHTML = "<b>Internal XML Error</b><br>" +
      "Code: " + error.errorCode + "<br>" +
      "Reason: " + error.reason + "<br>" +
      "Line: " + error.line + "<br>" +
      "File position: " + error.filepos;
}

function AsyncLoadXML(documentXMLPath, documentXSLPath, documentDOMID)
{
   var target = document.getElementById(documentDOMID);
   if (!target)
      return;
   if (window.ActiveXObject)
   {
      var xml = new ActiveXObject("Microsoft.XMLDOM");
      var xsl = new ActiveXObject("Microsoft.XMLDOM");
      xml.async = false;
      xsl.async = false;
      xml.load(documentXMLPath);
      if (xml.parseError.errorCode != 0)
      {
         showXMLError(target, xml.parseError);
         return;
      }
  )page",
R"page(    xsl.load(documentXSLPath);
      if (xsl.parseError.errorCode != 0)
      {
         showXMLError(target, xsl.parseError);
         return;
      }
      target.innerHTML = xml.transformNode(xsl);
      return;
   }
   var load = function(path)
   {
      var request = new XMLHttpRequest();
      request.open("GET", path, false);
      request.send(null);
      return request.responseXML;
   };
   var xmlDoc = load(documentXMLPath);
   var xslDoc = load(documentXSLPath);
   if (!xmlDoc || !xslDoc || xmlDoc.getElementsByTagName("parsererror").length > 0)
   {
      showXMLError(target, { errorCode: -1, reason: "parse failed", line: 0, filepos: 0 });
      return;
   }
   var processor = new XSLTProcessor();
   processor.importStylesheet(xslDoc);
   target.innerHTML = "";
   target.appendChild(processor.transformToFragment(xmlDoc, document));
}

function ResetKDXReportSections()
{
}

function ScrollToKDXReportTop()
{
   var container = document.getElementById("KDX_CONTAINER_AREA");
   if (container)
      container.scrollTop = 0;
}

function ScrollToKDXReportDevice(sID)
{
   var element = document.getElementById(sID);
   if (!element)
      return;
   var container = document.getElementById("KDX_CONTAINER_AREA");
   if (container)
      container.scrollTop = element.offsetTop;
   else
      window.scrollTo(0, element.offsetTop);
}

function ScrollToKDXReportDeviceSection(sID, sectionID)
{
   var element = document.getElementById(sID);
   if (!element)
      return;
   var rows = element.getElementsByTagName("tr");
   for (var i = 0; i < rows.length; ++i)
   {
      if (rows[i].className == "captionRow" && rows[i].id == sectionID)
      {
         var container = document.getElementById("KDX_CONTAINER_AREA");
         if (container)
            container.scrollTop = rows[i].offsetTop + element.offsetTop;
         else
            window.scrollTo(0, rows[i].offsetTop + element.offsetTop);
         return;
      }
   }
}

function AddFilterToIcon(parentID, iconFileNa)page",
R"page(me, iconHeight, iconWidth, iconClass, iconID)
{
}
</script>
</head>
<body onload="onLoadHandler();" onresize="onResizeHandler();" scroll="no">
<div id="KDX_CONTAINER_AREA" style="position:absolute;overflow:auto;background:#fff;">
   <!.DiagHtmlOutput>
</div>
</body>
</html>
)page",
};

} // namespace

// The page comes back with its marker still in it, so filling it is the caller's part.
// viewerPageWith looks for the marker's exact text; if the two spellings differ, its search fails
// and the page goes out without a report. In the page, AsyncLoadXML loads the XML and then the
// stylesheet and waits for each in spite of its name, through ActiveXObject where the browser has
// it and otherwise through XMLHttpRequest and XSLTProcessor. A document that fails to parse is
// shown as an error inside the target element.
std::string ReportViewerPage() {
    // Each call fills a new string and leaves kViewerPage as it is. The caller can alter its page
    // in place, as viewerPageWith does when it replaces the marker, and the next call starts again
    // from the unfilled text, so one report's HTML cannot turn up in the page of another.
    std::string page;
    // The pieces have to be joined in array order with nothing between them, because they are cut
    // in the middle of words. The first ends in "padding-" and the second starts with "left:
    // 176px;", which together give the rule of indent11; the fourth ends in "iconFileNa" and the
    // fifth starts with "me,", which gives one parameter name of AddFilterToIcon. A newline or
    // space added at a joint would break the style or the script there. The marker lies whole
    // within the last piece, so no joint runs through it.
    for (const char* piece : kViewerPage)
        page += piece;
    // A browser reads an unfilled marker as a comment, so the page then shows an empty container
    // rather than stray text. Once a report is in place, ScrollToKDXReportDeviceSection finds the
    // caption row with the wanted id and adds the row's offset to that of the device's element: a
    // row at 40 in an element at 300 scrolls the container to 340. A row counts only if its class
    // is exactly captionRow, so a second class on it would hide it from this search.
    return page;
}

} // namespace VEKSDL_PRIVATE
