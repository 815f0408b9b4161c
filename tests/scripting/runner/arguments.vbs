Dim a, s
For Each a In WScript.Arguments
  s = s & " " & a
Next
WScript.Echo WScript.Arguments.Count & s
