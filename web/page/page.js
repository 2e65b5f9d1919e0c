// The page around the WebAssembly program.
"use strict";

var Module = {
  // The page's own tests wait for this before they look at anything.
  onRuntimeInitialized: function () { document.body.dataset.ready = "1"; },
};

// The year's table as the desktop's `analemma --table` prints it, for the
// given answers (none: the orbit kept), as a text.
function yearTable(obliquity, eccentricity, shift) {
  var pointer = Module.ccall("AnalemmaYearTable", "number",
                             ["string", "string", "string"],
                             [obliquity, eccentricity, shift]);
  var text = Module.UTF8ToString(pointer);
  Module._free(pointer);
  return text;
}

function offerDownload(name, blob) {
  var link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
}

document.getElementById("table-link").addEventListener("click", function (event) {
  event.preventDefault();
  offerDownload("analemma.csv", new Blob([yearTable(null, null, null)], { type: "text/csv" }));
});
