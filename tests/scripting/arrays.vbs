ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

Dim a(3), m(2, 3), dyn(), i, j, s, copy

' fixed arrays: bounds, default Empty, multi-dimensional
Check "UBound", UBound(a), CLng(3)
Check "LBound", LBound(a), CLng(0)
Check "unset element", IsEmpty(a(2)), True
For i = 0 To 2 : For j = 0 To 3 : m(i, j) = i * 10 + j : Next : Next
Check "two dimensions", m(2, 3), 23
Check "UBound of dimension 2", UBound(m, 2), CLng(3)

' dynamic arrays: ReDim, ReDim Preserve, Erase
ReDim dyn(2)
dyn(0) = "x" : dyn(2) = "z"
ReDim Preserve dyn(4)
Check "Preserve keeps values", dyn(0) & dyn(2) & UBound(dyn), "xz4"
ReDim Preserve dyn(1)
Check "Preserve shrinks", Join(dyn, ","), "x,"
ReDim dyn(1)
Check "ReDim clears", IsEmpty(dyn(0)), True
Dim grid() : ReDim grid(1, 1) : grid(1, 1) = "k" : grid(0, 1) = "j"
ReDim Preserve grid(1, 3)
Check "Preserve last dimension", grid(1, 1) & grid(0, 1) & UBound(grid, 2), "kj3"
Erase dyn
Check "Erase dynamic array", ErrorOf("x = UBound(dyn)"), CLng(9)
a(1) = "v" : Erase a
Check "Erase fixed array keeps its size", UBound(a) & "|" & a(1) & "|", "3||"

' arrays are values: assignment copies
Dim src : src = Array(1, 2, 3)
copy = src
copy(0) = 99
Check "assignment copies", src(0), 1
Sub Change(arr) : arr(0) = "changed" : End Sub
Change src
Check "ByRef array parameter", src(0), "changed"
Sub ChangeVal(ByVal arr) : arr(0) = "val" : End Sub
ChangeVal src
Check "ByVal array parameter is a copy", src(0), "changed"

' Array, Split, Join, Filter
Check "Array()", UBound(Array()), CLng(-1)
Check "nested arrays", Array(1, Array(2, 3))(1)(0), 2
Check "Split", Split("a,b,,c", ","), Array("a", "b", "", "c")
Check "Split limit", Split("a b c d", " ", 2), Array("a", "b c d")
Check "Split default delimiter", Split("x y"), Array("x", "y")
Check "Split text compare", Split("aXbxc", "x", -1, vbTextCompare), Array("a", "b", "c")
Check "Split empty", UBound(Split("")), CLng(-1)
Check "Join", Join(Array(1, "b", 2.5), "-"), "1-b-2.5"
Check "Join default", Join(Array("a", "b")), "a b"
Check "Filter", Filter(Array("apple", "berry", "grape"), "ap"), Array("apple", "grape")
Check "Filter exclude", Filter(Array("apple", "berry", "grape"), "ap", False), Array("berry")

' For Each sees every element, the first subscript varying fastest
s = 0
For Each i In m : s = s + i : Next
Check "For Each over two dimensions", s, 138
Dim small(1, 1) : small(0, 0) = "a" : small(1, 0) = "b" : small(0, 1) = "c" : small(1, 1) = "d"
s = ""
For Each i In small : s = s & i : Next
Check "For Each order", s, "abcd"

'' an array declared without bounds has no elements
Dim noBounds(), cntNo, itemNo
cntNo = 0
For Each itemNo In noBounds : cntNo = cntNo + 1 : Next
Check "For Each over Dim a()", cntNo, 0
Class ListLike
  Public Default Function Items() : Items = Array(1, 2, 3) : End Function
End Class
Dim ll : Set ll = New ListLike
Check "UBound of an object's default array", UBound(ll), CLng(2)

CheckErrors Array( _
  "x = UBound(Nothing)", 91, "Dim q6(4) : ReDim q6(""abc"")", 10, "Dim q7(4) : ReDim q7(2)", 10, _
  "Dim q(2) : x = q(-1)", 9, "Dim q(2) : x = q(1, 1)", 9, "Dim q(1, 1) : x = q(2, 0)", 9, _
  "Dim q(2) : ReDim Preserve q(3)", 10, "x = Join(""abc"")", 13, "Dim q5 : ReDim Preserve q5(1) : x = UBound(q5)", 0, _
  "Dim r() : ReDim r(1, 1) : ReDim Preserve r(2, 1)", 9)

Done
