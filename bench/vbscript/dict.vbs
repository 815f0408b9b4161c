' 1,000,000 insertions and 1,000,000 look-ups
Sub Main
  Dim d, i, hits
  Set d = CreateObject("Scripting.Dictionary")
  For i = 1 To 1000000
    d.Add "k" & i, i
  Next
  hits = 0
  For i = 1 To 1000000
    If d.Exists("k" & i) Then hits = hits + d("k" & i) Mod 2
  Next
  WScript.Echo d.Count, hits
End Sub
Main
