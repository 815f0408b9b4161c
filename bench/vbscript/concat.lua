local piece = string.rep("x", 63) .. "\n"
local s = ""
for i = 1, 16384 do
  s = s .. piece
end
print(#s)
