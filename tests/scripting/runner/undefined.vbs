Option Explicit
Dim x
y = 5
