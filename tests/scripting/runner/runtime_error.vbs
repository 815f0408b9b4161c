Sub Divide(n)
  Dim q
  q = 1
  q = n / 0
End Sub
Divide 4
