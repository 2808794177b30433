# Syntax that PowerShell 7 parses and Windows PowerShell 5.1 refuses; the
# check must report every line.
Get-Item a && Get-Item b
$a = $b ? 1 : 2
$c = $d ?? 'e'
$f ??= 'g'
$h = ${i}?.Length
$j = ${k}?[0]
Start-Sleep 1 &
function Use-Clean { process { 1 } clean { 2 } }
$l = "`e[1m"
$m = "`u{1F600}"
