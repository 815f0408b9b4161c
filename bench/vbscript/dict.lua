local d = {}
local count = 0
for i = 1, 1000000 do
  local k = "k" .. i
  if d[k] ~= nil then error("dup") end
  d[k] = i
  count = count + 1
end
local hits = 0
for i = 1, 1000000 do
  local k = "k" .. i
  if d[k] ~= nil then hits = hits + d["k" .. i] % 2 end
end
print(count, hits)
