local parts = {}
for i = 0, 19999 do
  parts[#parts + 1] = "line " .. i .. " has value " .. (i * 7) .. " and more"
end
local text = table.concat(parts, "\n")
local r
for k = 1, 10 do r = string.gsub(text, "value (%d+)", "v=[%1]") end
print(#text, #r)
