/*
 * Holds the complete wear gauge page and hands it out as one constant text. Unlike the report
 * viewer page it has no insertion point: the browser loads the report's data from
 * WearsightWearGaugeReport.js, which has to lie beside the page and define SSDWearGaugeReportJSON.
 * On load the script fills the header from the report's meta properties, works out the overall
 * status and calls render, which sorts, filters and groups the drives into the tree. Each change
 * in the toolbar sets one of three script variables and calls render again, and a click on a drive
 * fills the details pane.
 */
#include "reports/ReportViewerPage.h"

namespace VEKSDL_PRIVATE {

namespace {

// A drive's status comes from its "Usage Remaining" value: up to 5 is Failed, up to 20 is Warning
// and more is OK. The number is read from the start of the text, so "15.5%" counts as 15.5 and
// gives Warning, while a missing or unreadable value counts as 0 and gives Failed. The overall
// status is the worst of all drives, so 50, 15 and 4 give Failed whatever their order, and a
// report without drives gives OK. Sorting is ascending and works on a copy, which puts the most
// worn drives first and leaves the loaded data in its order.
const char* const kWearGaugePage = R"page(<!DOCTYPE html>
<html>
<head>
<meta charset="UTF-8">
<title>Wearsight Wear Gauge Report</title>
<style type="text/css">
body { margin: 0; font-family: Arial, sans-serif; font-size: 80%; background: #fff; }
#header { padding: 8px 12px; background: #1a4c80; color: #fff; }
#header h1 { margin: 0; font-size: 150%; }
#meta td { padding: 1px 12px 1px 0; color: #dde; }
#toolbar { padding: 6px 12px; border-bottom: 1px solid #ccc; }
#panes { display: flex; height: calc(100vh - 120px); }
#tree { width: 40%; overflow: auto; padding: 6px; }
#splitter { width: 5px; cursor: col-resize; background: #ccc; }
#details { flex: 1; overflow: auto; padding: 6px; }
.node { cursor: pointer; padding: 2px 4px; }
.node.selected { background: #d9e2ec; }
.controller { font-weight: bold; margin-top: 6px; }
.drive { padding-left: 18px; }
.status-OK { color: #007000; }
.status-Warning { color: #b06000; }
.status-Failed { color: #c00000; font-weight: bold; }
#details td { padding: 1px 10px 1px 0; vertical-align: top; }
</style>
<script type="text/javascript" src="WearsightWearGaugeReport.js"></script>
<script type="text/javascript">
var groupBy = "controller", sortBy = "wear", filterText = "";

function reportData() {
   if (typeof SSDWearGaugeReportJSON === "undefined" || !SSDWearGaugeReportJSON.SSDWearGaugeReport)
      return { MetaPropertyList: [], DeviceList: [] };
   return SSDWearGaugeReportJSON.SSDWearGaugeReport;
}

function metaValue(id) {
   var list = reportData().MetaPropertyList || [];
   for (var i = 0; i < list.length; ++i)
      if (list[i].id === id)
         return list[i].value;
   return null;
}

function attribute(device, name) {
   var attrs = device.AttributeList || device.Attributes || [];
   for (var i = 0; i < attrs.length; ++i)
      if (attrs[i].name === name || attrs[i].id === name)
         return attrs[i].value;
   return device[name] !== undefined ? device[name] : "";
}

function wearOf(drive) { return parseFloat(attribute(drive, "Usage Remaining")) || 0; }
function daysOf(drive) { return parseFloat(attribute(drive, "Estimated Life Remaining")) || 0; }

function drivesOf(controller) { return controller.DeviceList || controller.Drives || []; }

function statusOf(drive) {
   var wear = wearOf(drive);
   return wear <= 5 ? "Failed" : (wear <= 20 ? "Warning" : "OK");
}

function overallStatus() {
   var worst = "OK", controllers = reportData().DeviceList || [];
   for (var c = 0; c < controllers.length; ++c) {
      var drives = drivesOf(controllers[c]);
      for (var d = 0; d < drives.length; ++d) {
         var s = statusOf(drives[d]);
         if (s === "Failed" || (s === "Warning" && worst === "OK"))
            worst = s;
      }
   }
   return worst;
}

function sortDrives(drives) {
   var key = { wear: wearOf, days: daysOf, type: function (d) { return attribute(d, "Device Type"); } }[sortBy];
   return drives.slice().sort(function (a, b) { var x = key(a), y = key(b); return x < y ? -1 : (x > y ? 1 : 0); });
}

function matches(drive) {
   if (!filterText)
      return true;
   var text = [attribute(drive, "Serial Number"), attribute(drive, "Physical Port"), attribute(drive, "Physical Box"),
               attribute(drive, "Physical Bay"), attribute(drive, "Interface"), attribute(drive, "Device Type")].join(" ");
   return text.toLowerCase().indexOf(filterText.toLowerCase()) >= 0;
}

function showDetails(drive) {
   var names = ["Physical Port", "Physical Box", "Physical Bay", "Serial Number", "Firmware Revision", "Interface",
                "Device Type", "Usage Remaining", "Estimated Life Remaining"];
   var html = "<table>";
   for (var i = 0; i < names.length; ++i)
      html += "<tr><td>" + names[i] + "</td><td>" + attribute(drive, names[i]) + "</td></tr>";
   document.getElementById("details").innerHTML = html + "</table>";
}

function driveLabel(drive) {
   return attribute(drive, "Physical Port") + ":" + attribute(drive, "Physical Box") + ":" + attribute(drive, "Physical Bay");
}

function render() {
   var tree = document.getElementById("tree"), controllers = reportData().DeviceList || [];
   tree.innerHTML = "";
   var groups = {};
   for (var c = 0; c < controllers.length; ++c) {
      var drives = sortDrives(drivesOf(controllers[c]));
      for (var d = 0; d < drives.length; ++d) {
         if (!matches(drives[d]))
            continue;
         var key = groupBy === "controller" ? (attribute(controllers[c], "Name") || "Controller " + c) : statusOf(drives[d]);
         (groups[key] = groups[key] || []).push(drives[d]);
      }
   }
   for (var g in groups) {
      var head = document.createElement("div");
      head.className = "controller";
      head.textContent = g;
      tree.appendChild(head);
      groups[g].forEach(function (drive) {
         var node = document.createElement("div");
         node.className = "node drive status-" + statusOf(drive);
         node.textContent = driveLabel(drive) + " (" + wearOf(drive) + "%)";
         node.onclick = function () { showDetails(drive); };
         tree.appendChild(node);
      });
   }
}

function startSplitter(event) {
   var tree = document.getElementById("tree"), startX = event.clientX, startWidth = tree.offsetWidth;
   document.onmousemove = function (e) { tree.style.width = Math.max(100, startWidth + e.clientX - startX) + "px"; };
   document.onmouseup = function () { document.onmousemove = null; document.onmouseup = null; };
}

function onLoad() {
   var version = metaValue("KCF Version");
   if (version === null)
      version = metaValue("KDX Version");
   document.getElementById("version").textContent = version || "";
   document.getElementById("module").textContent = metaValue("Diagnostic Module Version") || "";
   document.getElementById("generated").textContent = metaValue("Time Generated") || "";
   var overall = overallStatus();
   var status = document.getElementById("overall");
   status.textContent = overall;
   status.className = "status-" + overall;
   render();
}
</script>
</head>
<body onload="onLoad();">
<div id="header">
<h1>Wearsight Wear Gauge Report</h1>
<table id="meta">
<tr><td>Version</td><td id="version"></td></tr>
<tr><td>Diagnostic Module Version</td><td id="module"></td></tr>
<tr><td>Time Generated</td><td id="generated"></td></tr>
<tr><td>Overall SSD Status</td><td id="overall"></td></tr>
</table>
</div>
<div id="toolbar">
Group by <select onchange="groupBy = this.value; render();"><option value="controller">Controller</option><option value="status">Status</option></select>
Sort by <select onchange="sortBy = this.value; render();"><option value="wear">Wear</option><option value="days">Days Left</option><option value="type">Drive Type</option></select>
Filter <input type="text" oninput="filterText = this.value; render();">
</div>
<div id="panes">
<div id="tree"></div>
<div id="splitter" onmousedown="startSplitter(event);"></div>
<div id="details"></div>
</div>
</body>
</html>
)page";

} // namespace

// The pointer leads to constant static text that lasts as long as the program, so the caller
// neither frees nor changes it. Without the data script the page still opens, since reportData
// then gives empty lists. Controllers with the same name share one group in the tree, and one
// without a name is shown by its position, such as "Controller 0". The filter ignores case and
// searches six attributes joined by spaces. Dragging the splitter keeps the tree at least 100
// pixels wide: from 400, a move of 350 to the left gives 100, not 50.
const char* WearGaugePage() { return kWearGaugePage; }

} // namespace VEKSDL_PRIVATE
