/*
 * Holds the report viewer page as five pieces of text and joins them on request. The page is one
 * container element with an insertion point, a style sheet for screen and print, and a script that
 * fits the container to the window on load and on resize. Because the body hides its overflow, the
 * container is what scrolls, so the script moves to a device or section by setting the container's
 * scrollTop and turns to the window only when there is no container. Callers get the page as text
 * and put the report in themselves.
 */
#include "reports/library/ReportViewerPage.h"

namespace VEKSDL_PRIVATE {

namespace {

// The report viewer page; the HTML report replaces its insertion point. The
// page keeps the standards-mode doctype, so the html and body elements are
// given the window's height: the script sizes the report's container from
// the body's client height.
const char* const kViewerPage[] = {
R"page(<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "http://www.w3.org/TR/html4/loose.dtd">
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">
<title>KDX Report Viewer</title>
<style type="text/css">
html, body
{
   height: 100%;
}
body
{
   margin: 0;
   padding: 0;
   background: #fff;
   color: #000;
   font-family: Arial, sans-serif;
   font-size: 70%;
   overflow: hidden;
}
hr
{
   height: 1px;
   border: none;
   background: #ccc;
   color: #ccc;
}
form
{
   display: inline;
}
a
{
   color: #1a4c80;
   text-decoration: none;
}
a:hover
{
   text-decoration: underline;
}
a[onclick]
{
   cursor: pointer;
}
img
{
   border: 0;
}
table
{
   font-size: 100%;
}
#KDX_CONTAINER_AREA
{
   top: 0;
   left: 0;
}
.dataTable
{
   border-collapse: collapse;
   margin: 0 0 16px 0;
}
.dataTable caption
{
   caption-side: top;
   text-align: left;
   padding: 6px 8px;
   background: #1a4c80;
   color: #fff;
   font-size: 130%;
   font-weight: bold;
   white-space: normal;
}
.dataTable caption a
{
   color: #dbe7f5;
   font-weight: normal;
}
.dataTable caption a:hover
{
   color: #fff;
}
.dataTable td, .dataTable th
{
   padding: 3px 8px;
   vertical-align: top;
   text-align: left;
   border-bottom: 1px solid #e3e8ee;
}
.dataTable td[nowrap]
{
   white-space: nowrap;
}
.dataTable td[align="right"]
{
   text-align: right;
   color: #333;
   font-weight: bold;
}
.dataTable td[width="20%"]
{
   color: #222;
}
.dataTable td[width="80%"]
{
   word-break: break-word;
}
.dataTable th[align="left"]
{
   text-align: left;
}
.captionRow th
{
   background: #d9e2ec;
   color: #0d2f55;
   font-weight: bold;
   text-align: left;
   padding: 5px 8px;
   border-top: 1px solid #9fb1c4;
   border-bottom: 1px solid #9fb1c4;
}
.captionRow th a
{
   color: #0d2f55;
}
.altRowColor td
{
   background: #f1f4f8;
}
.nestedTable
{
   border-collapse: collapse;
   margin: 3px 0;
}
.nestedTable td, .nestedTable th
{
   padding: 1px 6px;
)page",
R"page(   border: 1px solid #c9d3de;
   vertical-align: top;
}
.nestedTable .captionRow th
{
   background: #eef2f6;
   color: #222;
   padding: 2px 6px;
   border: 1px solid #c9d3de;
}
#KDXReportTop
{
   margin-top: 0;
}
#KDXReportTop caption
{
   font-size: 150%;
}
#KDXReportTop td b, .dataTable td b
{
   color: #7a1010;
}
@media print
{
   html, body
   {
      height: auto;
      overflow: visible;
   }
   #KDX_CONTAINER_AREA
   {
      position: static !important;
      overflow: visible !important;
      width: auto !important;
      height: auto !important;
   }
   .dataTable caption
   {
      background: #fff;
      color: #000;
      border-bottom: 2px solid #000;
   }
   .dataTable caption a
   {
      color: #000;
   }
   .captionRow th, .altRowColor td, .nestedTable .captionRow th
   {
      background: #fff;
   }
   a
   {
      color: #000;
   }
}
.dataTable tr:hover td
{
   background: #fbf5dc;
}
.dataTable td[height]
{
   height: 15px;
   padding: 0;
   border-bottom: none;
}
.dataTable td[colspan="2"] > a[onclick^="ScrollToKDXReportDeviceSection"]
{
   display: inline-block;
   margin: 1px 0;
}
.dataTable table[style]
{
   margin-top: 1px;
}
.dataTable table[style] td
{
   border-bottom: none;
}
.dataTable td[valign="top"]
{
   vertical-align: top;
}
#KDXReportTop td[colspan="2"] > a
{
   font-weight: bold;
}
#KDXReportTop td[nowrap] a
{
   font-weight: normal;
}
::selection
{
   background: #b8cde4;
}
.dataTable th
{
   font-weight: bold;
}
.dataTable tr > th[colspan="3"]
{
   font-size: 110%;
}
.dataTable td[colspan="2"]
{
   word-break: break-word;
}
.dataTable td[rowspan]
{
   border-right: 1px solid #e3e8ee;
}
.nestedTable tr:nth-child(even) td
{
   background: #f7f9fb;
}
.nestedTable tr:hover td
{
   background: #fbf5dc;
}
.nestedTable tr.captionRow:hover th
{
   background: #eef2f6;
}
span[id^="controllerIcon"]
{
   display: inline-block;
   width: 0;
   height: 0;
}
#KDX_CONTAINER_AREA > table:first-child
{
   margin-top: 0;
}
)page",
R"page(#KDX_CONTAINER_AREA > table
{
   width: 100%;
}
#KDXReportTop td[width="20%"]
{
   font-weight: bold;
   white-space: nowrap;
}
.dataTable caption a[title]
{
   text-decoration: none;
   font-style: normal;
}
.dataTable td > table[style] a
{
   display: inline-block;
   padding: 1px 0;
}
.dataTable td[nowrap] a
{
   white-space: nowrap;
}
a:focus
{
   outline: 1px dotted #1a4c80;
}
.captionRow th a[title]
{
   font-weight: normal;
   color: #1a4c80;
   cursor: pointer;
}
@media screen and (max-width: 800px)
{
   body
   {
      font-size: 80%;
   }
   .dataTable td[width="20%"]
   {
      width: 35%;
   }
   .dataTable caption
   {
      font-size: 115%;
   }
}
@media print
{
   .dataTable
   {
      page-break-inside: auto;
   }
   .dataTable caption
   {
      page-break-after: avoid;
   }
   .dataTable tr
   {
      page-break-inside: avoid;
   }
   .dataTable tr:hover td
   {
      background: none;
   }
}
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
)page",
R"page(         showXMLError(target, xml.parseError);
         return;
      }
      xsl.load(documentXSLPath);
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
)page",
R"page(         return;
      }
   }
}

function AddFilterToIcon(parentID, iconFileName, iconHeight, iconWidth, iconClass, iconID)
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

// Joins the pieces in array order into a new string. writeViewerPage looks for the first
// "<!.DiagHtmlOutput>", which stands in the last piece inside the KDX_CONTAINER_AREA element, so
// the report lands in the part that scrolls; another copy earlier in the text would draw the
// report there instead. The script also depends on the report's markup:
// ScrollToKDXReportDeviceSection searches the element with the device's id for a row whose class
// is exactly captionRow and whose id is the section's, and a row that carries a further class is
// passed over.
std::string ReportViewerPage() {
    // Starts empty so that the doctype at the head of the first piece also heads the page; other
    // markup before it would put browsers into quirks mode. The script sets the container's width
    // and height as inline styles, and its position is inline as well, so the print rules need
    // their !important to win. Without it a printout would be cut to the height of the window
    // instead of running over several pages.
    std::string page;
    // Nothing may go between the pieces, because some are cut in the middle of a construct: the
    // first ends inside the .nestedTable cell rule, the third inside AsyncLoadXML and the fourth
    // inside the loop of ScrollToKDXReportDeviceSection. Added text or a changed order would break
    // the style sheet or the script. Each piece is appended up to its terminating null, so the
    // page text cannot hold a null character. A piece added to the array is picked up here without
    // a count to update.
    for (const char* piece : kViewerPage)
        page += piece;
    // Each call builds its own string and touches no shared state. A caller that passes on
    // pointers into the text, as writeViewerPage does for the parts before and after the insertion
    // point, has to keep its copy alive until those parts are written.
    return page;
}

} // namespace VEKSDL_PRIVATE
