' 100,000 fields split and joined ten times
Sub Main
  Dim parts(99999), i, line, fields, total, k
  For i = 0 To 99999
    parts(i) = "f" & i
  Next
  line = Join(parts, ",")
  For k = 1 To 10
    fields = Split(line, ",")
    total = total + UBound(fields) + 1
    line = Join(fields, ",")
  Next
  WScript.Echo total, Len(line)
End Sub
Main
