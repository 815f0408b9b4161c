' 1 MB built from 64-character pieces
Sub Main
  Dim s, i, piece
  piece = String(63, "x") & vbLf
  s = ""
  For i = 1 To 16384
    s = s & piece
  Next
  WScript.Echo Len(s)
End Sub
Main
