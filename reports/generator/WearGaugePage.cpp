/*
 * Holds a complete HTML page that shows SSD wear from data loaded by a separate script. On load
 * the page fills in its header, rates all drives for the overall status and calls render, which
 * filters, sorts and groups the drives and rebuilds the list. The toolbar only changes the shared
 * variables groupBy, sortBy and filterText and calls render again. A click goes through select,
 * which stores the drive and fills the details pane. A later render keeps that drive selected if
 * it is still listed, and otherwise takes the first one.
 */
#include "reports/library/ReportViewerPage.h"

namespace VEKSDL_PRIVATE {

namespace {

// The SSD wear-gauge page. It reads the drives from the script member's
// variable and builds its lists with text nodes only, so no text of the
// archive becomes markup.
const char* const kWearGaugePage = R"page(<!DOCTYPE html>
<html>
<head>
<meta charset="UTF-8">
<title>Wearsight Wear Gauge Report</title>
<style type="text/css">
html, body { height: 100%; }
body { margin: 0; display: flex; flex-direction: column; font-family: Arial, sans-serif; font-size: 80%; background: #fff; color: #000; }
#header { padding: 8px 12px; background: #1a4c80; color: #fff; }
#header h1 { margin: 0 0 4px 0; font-size: 150%; }
#meta td { padding: 1px 12px 1px 0; color: #dde6f0; }
#meta td:first-child { font-weight: bold; }
#overall { font-weight: bold; }
#toolbar { padding: 6px 12px; border-bottom: 1px solid #ccc; background: #f4f6f9; }
#toolbar label { margin-right: 14px; }
#panes { display: flex; flex: 1; min-height: 0; }
#tree { width: 45%; overflow: auto; padding: 6px; }
#splitter { width: 5px; cursor: col-resize; background: #c9d3de; }
#details { flex: 1; overflow: auto; padding: 6px 12px; }
.group { font-weight: bold; margin: 8px 0 2px 0; padding: 3px 4px; background: #d9e2ec; color: #0d2f55; }
.drive { display: flex; cursor: pointer; padding: 3px 4px 3px 18px; border-bottom: 1px solid #eef1f4; }
.drive:hover { background: #fbf5dc; }
.drive.selected { background: #d9e2ec; }
.drive span { padding-right: 10px; }
.drive .name { flex: 1; }
.drive .serial { width: 22%; color: #444; overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }
.drive .status { width: 14%; font-weight: bold; }
.drive .wear { width: 16%; text-align: right; }
.rating-OK .status, #overall.rating-OK { color: #007000; }
.rating-Warning .status, #overall.rating-Warning { color: #b06000; }
.rating-Failed .status, #overall.rating-Failed { color: #c00000; }
#header #overall.rating-OK { color: #9fe29f; }
#header #overall.rating-Warning { color: #ffd27a; }
#header #overall.rating-Failed { color: #ff9a9a; }
#details h1 { font-size: 130%; margin: 4px 0 8px 0; }
#details th { text-align: left; padding: 6px 10px 2px 0; color: #0d2f55; }
#details td { padding: 1px 10px 1px 0; vertical-align: top; }
#details td:first-child { color: #333; white-space: nowrap; }
.empty { color: #777; font-style: italic; padding: 8px; }
</style>
<script type="text/javascript" src="WearsightWearGaugeReport.js"></script>
<script type="text/javascript">
// The report's data, as the script member assigns it.
function reportData() {
   if (typeof SSDWearGaugeReportJSON === "undefined" || !SSDWearGaugeReportJSON || !SSDWearGaugeReportJSON.SSDWearGaugeReport)
      return { MetaPropertyList: [], DeviceList: [] };
   return SSDWearGaugeReportJSON.SSDWearGaugeReport;
}

function listOf(value) { return Array.isArray(value) ? value : []; }

function headerValue(id) {
   var list = listOf(reportData().MetaPropertyList);
   for (var i = 0; i < list.length; ++i)
      if (list[i].id === id)
         return list[i].value;
   return null;
}

// A property's display text: its meaning with the raw value, or the value.
function shown(property) {
   if (!property.value)
      return "empty";
   return property.metaValue ? property.metaValue + " (" + property.value + ")" : property.value;
}

var SECTIONS = [["SSDWearGauge", "SSD Wear Gauge"], ["PhysicalDriveInfo", "Physical Drive Info"],
                ["PhysicalDriveStatus", "Physical Drive Status"], ["IdentifyController", "Identify Controller"]];

// The first property of the drive's sections with one of the names.
function property(device, names) {
   for (var s = 0; s < SECTIONS.length; ++s) {
      var list = listOf(device[SECTIONS[s][0]]);
      for (var n = 0; n < names.length; ++n)
         for (var i = 0; i < list.length; ++i)
            if (list[i].id === names[n])
               return list[i];
   }
   return null;
}

function text(device, names) {
   var found = property(device, names);
   return found ? shown(found).trim() : "";
}

function gauge(drive, member) {
   var list = listOf(drive.SSDWearGauge);
   for (var i = 0; i < list.length; ++i)
      if (list[i].id === member)
         return list[i].value;
   return null;
}

// Every device below the controller that carries a wear gauge.
function drivesOf(device, found) {
   var children = listOf(device.DeviceList);
   for (var i = 0; i < children.length; ++i) {
      if (children[i].SSDWearGauge)
         found.push(children[i]);
      drivesOf(children[i], found);
   }
   return found;
}

function wearUsed(drive) {
   var used = gauge(drive, "Utilization");
   return used === null || used === "" || isNaN(parseFloat(used)) ? null : parseFloat(used);
}

function wearText(drive) {
   var used = wearUsed(drive);
   if (used !== null)
      return (+used.toFixed(2)) + "% used";
   return gauge(drive, "Supported") === "TRUE" ? "Unknown" : "Not supported";
}

function daysLeft(drive) {
   var days = gauge(drive, "RemainingDaysUntilWearout");
   return days === null || days === "" || isNaN(parseFloat(days)) ? null : parseFloat(days);
}

// Failed: the drive failed or tripped its wear-out alarm; Warning: another
// status or a wear warning; OK otherwise.
function rating(drive) {
   var status = gauge(drive, "Status");
   if (status === "FAILED" || gauge(drive, "HasSmartTripSSDWearout") === "TRUE")
      return "Failed";
   var list = listOf(drive.SSDWearGauge);
   for (var i = 0; i < list.length; ++i)
      if (list[i].id.indexOf("Has") === 0 && list[i].value === "TRUE")
         return "Warning";
   var utilization = gauge(drive, "HasUtilizationWarning");
   if (status !== "OK" || (utilization !== null && utilization !== "NONE"))
      return "Warning";
   return "OK";
}

var RANK = { OK: 0, Warning: 1, Failed: 2 };

function allDrives() {
   var entries = [], controllers = listOf(reportData().DeviceList);
   for (var c = 0; c < controllers.length; ++c) {
      var drives = drivesOf(controllers[c], []);
      for (var d = 0; d < drives.length; ++d)
         entries.push({ controller: controllers[c].marketingName || "", drive: drives[d] });
   }
   return entries;
}

function overallStatus(entries) {
   if (!entries.length)
      return "No SSDs";
   var worst = "OK";
   for (var i = 0; i < entries.length; ++i)
      if (RANK[rating(entries[i].drive)] > RANK[worst])
         worst = rating(entries[i].drive);
   return worst;
}

var groupBy = "controller", sortBy = "wear", filterText = "", selected = null;

function driveType(drive) {
   return text(drive, ["Device Type", "Interface"]) || drive.marketingName || "";
}

function compare(a, b) {
   var x, y;
   if (sortBy === "days") {
      x = daysLeft(a.drive); y = daysLeft(b.drive);
      x = x === null ? Infinity : x; y = y === null ? Infinity : y;
   } else if (sortBy === "type") {
      x = driveType(a.drive); y = driveType(b.drive);
   } else {
      x = wearUsed(a.drive); y = wearUsed(b.drive);
      x = x === null ? 1 : -x; y = y === null ? 1 : -y;
   }
   if (x !== y)
      return x < y ? -1 : 1;
   return (a.drive.marketingName || "") < (b.drive.marketingName || "") ? -1 : 1;
}

function matches(entry) {
   if (!filterText)
      return true;
   var drive = entry.drive;
   var words = [drive.marketingName, entry.controller, gauge(drive, "Status"), rating(drive),
                text(drive, ["Serial Number", "Drive Serial Number"]), text(drive, ["Model", "Drive Model"]),
                driveType(drive)].join(" ");
   return words.toLowerCase().indexOf(filterText.toLowerCase()) >= 0;
}

function element(tag, className, content) {
   var made = document.createElement(tag);
   if (className)
      made.className = className;
   if (content !== undefined)
      made.textContent = content;
   return made;
}

function showDetails(drive) {
   var pane = document.getElementById("details");
   pane.textContent = "";
   if (!drive)
      return;
   pane.appendChild(element("h1", "", drive.marketingName || ""));
   var table = element("table");
   for (var s = 0; s < SECTIONS.length; ++s) {
      var list = listOf(drive[SECTIONS[s][0]]);
      if (!list.length)
         continue;
      var head = element("tr");
      var cell = element("th", "", SECTIONS[s][1]);
      cell.colSpan = 2;
      head.appendChild(cell);
      table.appendChild(head);
      for (var i = 0; i < list.length; ++i) {
         var row = element("tr");
         row.appendChild(element("td", "", list[i].id || ""));
         row.appendChild(element("td", "", shown(list[i])));
         table.appendChild(row);
      }
   }
   pane.appendChild(table);
}

function select(entry, node) {
   var nodes = document.querySelectorAll("#tree .drive.selected");
   for (var i = 0; i < nodes.length; ++i)
      nodes[i].className = nodes[i].className.replace(" selected", "");
   if (node)
      node.className += " selected";
   selected = entry ? entry.drive : null;
   showDetails(selected);
}

function render() {
   var tree = document.getElementById("tree");
   tree.textContent = "";
   var entries = allDrives().filter(matches).sort(compare), groups = [], byKey = {};
   for (var i = 0; i < entries.length; ++i) {
      var key = groupBy === "status" ? rating(entries[i].drive) : entries[i].controller;
      if (!byKey.hasOwnProperty(key)) {
         byKey[key] = [];
         groups.push(key);
      }
      byKey[key].push(entries[i]);
   }
   if (groupBy === "status")
      groups.sort(function (a, b) { return RANK[b] - RANK[a]; });
   if (!entries.length)
      tree.appendChild(element("div", "empty", "No solid-state drives to show."));
   var first = null;
   groups.forEach(function (key) {
      tree.appendChild(element("div", "group", key));
      byKey[key].forEach(function (entry) {
         var drive = entry.drive;
         var node = element("div", "drive rating-" + rating(drive));
         node.appendChild(element("span", "name", drive.marketingName || ""));
         node.appendChild(element("span", "serial", text(drive, ["Serial Number", "Drive Serial Number"])));
         node.appendChild(element("span", "status", gauge(drive, "Status") || ""));
         node.appendChild(element("span", "wear", wearText(drive)));
         node.onclick = function () { select(entry, node); };
         tree.appendChild(node);
         if (!first || drive === selected)
            first = { entry: entry, node: node };
      });
   });
   select(first ? first.entry : null, first ? first.node : null);
}

function startSplitter(event) {
   var tree = document.getElementById("tree"), startX = event.clientX, startWidth = tree.offsetWidth;
   document.onmousemove = function (e) { tree.style.width = Math.max(120, startWidth + e.clientX - startX) + "px"; };
   document.onmouseup = function () { document.onmousemove = null; document.onmouseup = null; };
   event.preventDefault();
}

function onLoad() {
   var version = headerValue("KCF Version");
   if (version === null)
      version = headerValue("KDX Version");
   document.getElementById("version").textContent = version || "";
   document.getElementById("module").textContent = headerValue("Diagnostic Module Version") || "";
   document.getElementById("generated").textContent = headerValue("Time Generated") || "";
   var overall = overallStatus(allDrives());
   var status = document.getElementById("overall");
   status.textContent = overall;
   status.className = "rating-" + overall;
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
<label>Group by <select onchange="groupBy = this.value; render();"><option value="controller">Controller</option><option value="status">Status</option></select></label>
<label>Sort by <select onchange="sortBy = this.value; render();"><option value="wear">Wear</option><option value="days">Days Left</option><option value="type">Drive Type</option></select></label>
<label>Filter <input type="text" oninput="filterText = this.value; render();"></label>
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

// Returns the literal itself, so the pointer stays valid for the whole run and must not be freed.
// The page loads its data script by a relative name and reads one global variable, so the script's
// file name, that variable and the property ids must match what the page looks up. Without the
// data it shows "No SSDs" and an empty list. A Utilization of "12.50" reads "12.5% used"; a drive
// without a number sorts last, as its key is 1 while the others use the negated value. The overall
// status covers all drives, whatever the filter hides.
const char* WearGaugePage() { return kWearGaugePage; }

} // namespace VEKSDL_PRIVATE
