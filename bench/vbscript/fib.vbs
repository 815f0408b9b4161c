' recursive Fibonacci of 27, twenty times over
Function Fib(n)
  If n < 2 Then
    Fib = n
  Else
    Fib = Fib(n - 1) + Fib(n - 2)
  End If
End Function
Dim k, r
For k = 1 To 20 : r = Fib(27) : Next
WScript.Echo r
