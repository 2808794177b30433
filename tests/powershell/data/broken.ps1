# Syntax errors the checker must find.
$a = (Get-Process
if ($a) { "x"
