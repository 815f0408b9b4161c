local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
local r
for k = 1, 20 do r = fib(27) end
print(r)
