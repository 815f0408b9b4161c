' a RegExp replace over 1 MB of text, ten times
Sub Main
  Dim parts(19999), i, text, re, r
  For i = 0 To 19999
    parts(i) = "line " & i & " has value " & (i * 7) & " and more"
  Next
  text = Join(parts, vbLf)
  Set re = New RegExp
  re.Pattern = "value (\d+)"
  re.Global = True
  Dim k
  For k = 1 To 10 : r = re.Replace(text, "v=[$1]") : Next
  WScript.Echo Len(text), Len(r)
End Sub
Main
