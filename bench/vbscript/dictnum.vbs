' 1,000,000 insertions and look-ups with numeric keys i * 7
Sub Main
  Dim d, i, hits
  Set d = CreateObject("Scripting.Dictionary")
  For i = 1 To 1000000
    d.Add i * 7, i
  Next
  hits = 0
  For i = 1 To 1000000
    If d.Exists(i * 7) Then hits = hits + d(i * 7) Mod 2
  Next
  WScript.Echo d.Count, hits
End Sub
Main
