local parts = {}
for i = 0, 99999 do parts[#parts + 1] = "f" .. i end
local line = table.concat(parts, ",")
local total = 0
for k = 1, 10 do
  local fields = {}
  for f in string.gmatch(line, "([^,]*)") do fields[#fields + 1] = f end
  total = total + #fields
  line = table.concat(fields, ",")
end
print(total, #line)
