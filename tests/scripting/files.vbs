ExecuteGlobal CreateObject("Scripting.FileSystemObject").OpenTextFile(WScript.Arguments(0)).ReadAll

Dim fso, dir, path, ts, s, n
Set fso = CreateObject("Scripting.FileSystemObject")
dir = WScript.Arguments(1)
path = fso.BuildPath(dir, "files_test.txt")
If fso.FileExists(path) Then fso.DeleteFile path

' path helpers
Check "BuildPath", fso.BuildPath("/a/b", "c.txt"), "/a/b/c.txt"
Check "BuildPath with slash", fso.BuildPath("/a/b/", "c.txt"), "/a/b/c.txt"
Check "GetFileName", fso.GetFileName("/x/y/name.ext"), "name.ext"
Check "GetParentFolderName", fso.GetParentFolderName("/x/y/name.ext"), "/x/y"
Check "GetBaseName", fso.GetBaseName("/x/archive.tar.gz"), "archive.tar"
Check "GetExtensionName", fso.GetExtensionName("/x/name.ext"), "ext"
Check "FolderExists", fso.FolderExists(dir), True
Check "FileExists on a folder", fso.FileExists(dir), False

' write, append, read
Set ts = fso.CreateTextFile(path, True)
ts.WriteLine "first"
ts.Write "second"
ts.WriteLine
ts.Close
Set ts = fso.OpenTextFile(path, 8)
ts.WriteLine "third äö"
ts.Close
Check "FileExists", fso.FileExists(path), True
Check "GetFile.Size", fso.GetFile(path).Size, CLng(27)
Set ts = fso.OpenTextFile(path)
s = ts.ReadLine
Check "ReadLine", s, "first"
Check "AtEndOfStream in the middle", ts.AtEndOfStream, False
n = 1
Do Until ts.AtEndOfStream
  s = ts.ReadLine
  n = n + 1
Loop
Check "lines read", n & " " & s, "3 third äö"
ts.Close
Check "ReadAll", fso.OpenTextFile(path, 1).ReadAll, "first" & vbCrLf & "second" & vbCrLf & "third äö" & vbCrLf

' copy and delete
Dim copyPath : copyPath = fso.BuildPath(dir, "files_copy.txt")
fso.CopyFile path, copyPath, True
Check "CopyFile", fso.GetFile(copyPath).Size, CLng(27)
fso.DeleteFile copyPath
Check "DeleteFile", fso.FileExists(copyPath), False

CheckErrors Array( _
  "Set f = CreateObject(""Scripting.FileSystemObject"") : x = f.OpenTextFile(""/nonexistent/nothing.txt"").ReadAll", 53, _
  "Set f = CreateObject(""Scripting.FileSystemObject"") : f.DeleteFile ""/nonexistent/nothing.txt""", 53, _
  "Set f = CreateObject(""Scripting.FileSystemObject"") : x = f.GetFile(""/nonexistent/x"").Size", 53, _
  "Set f = CreateObject(""Scripting.FileSystemObject"") : Set t = f.CreateTextFile(""" & path & """, False)", 58, _
  "Set f = CreateObject(""Scripting.FileSystemObject"") : Set t = f.OpenTextFile(""" & path & """) : t.Write ""x""", 54, _
  "Set f = CreateObject(""Scripting.FileSystemObject"") : Set t = f.OpenTextFile(""" & path & """) : x = t.ReadAll : x = t.ReadLine", 62)
fso.DeleteFile path

Done
