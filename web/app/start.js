// Starts the workbench from the document head, before the body is laid out
// (the page's security policy allows no inline script).
startPage();
