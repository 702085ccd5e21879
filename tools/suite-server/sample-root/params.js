// Shows what the opening app passed in the address ("do", "from" and the app's own parameters).
(function () {
  var box = document.getElementById("params");
  if (!box) return;
  var params = new URLSearchParams(window.location.search);
  var list = document.createElement("dl");
  list.className = "params";
  var any = false;
  params.forEach(function (value, key) {
    any = true;
    var dt = document.createElement("dt");
    dt.textContent = key;
    var dd = document.createElement("dd");
    dd.textContent = value;
    list.appendChild(dt);
    list.appendChild(dd);
  });
  if (any) {
    box.replaceChildren(list);
  }
})();
