WScript.StdOut.Write "abc"
WScript.StdOut.WriteLine
WScript.StdOut.WriteLine "def"
