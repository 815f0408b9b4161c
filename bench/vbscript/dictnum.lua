-- keys i * 7 live in the table's hash part
local d = {}
local count = 0
for i = 1, 1000000 do
  local k = i * 7
  if d[k] ~= nil then error("dup") end
  d[k] = i
  count = count + 1
end
local hits = 0
for i = 1, 1000000 do
  local k = i * 7
  if d[k] ~= nil then hits = hits + d[i * 7] % 2 end
end
print(count, hits)
