Sub Main
  Dim i, s
  s = 0
  For i = 1 To 10000000
    s = s + i * 2 - (i Mod 7)
  Next
  WScript.Echo s
End Sub
Main
