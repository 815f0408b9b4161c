Dim a
a = 1
If a = 1 WScript.Echo "x"
