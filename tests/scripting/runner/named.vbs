' Named and unnamed arguments as the classic host splits them.
Dim a, n, u : Set a = WScript.Arguments : Set n = a.Named : Set u = a.Unnamed
WScript.Echo a.Count & "|" & n.Count & "|" & n.Exists("A") & n.Exists("b") & n.Exists("zz") & "|" & _
  n.Item("a") & "|[" & n("B") & "]|" & n("c") & "|" & IsEmpty(n("zz")) & "|" & u.Count & "|" & u(0) & "," & u.Item(1)
Debug.Write "to "
Debug.WriteLine "stderr"
