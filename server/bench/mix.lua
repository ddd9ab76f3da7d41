-- wrk's requests for the ranking server's load benchmark (server/bench/load).
-- GEMFALL_LOAD_DATA names a Lua file that sets `players` (identities on the
-- board) and `writers` (identities with their device secrets);
-- GEMFALL_LOAD_MIX is "mix" (80 % getmyrank, 15 % sendscore, 5 %
-- getrankpage) or "rank" (getmyrank only).
dofile(os.getenv("GEMFALL_LOAD_DATA"))
local mix = os.getenv("GEMFALL_LOAD_MIX") or "mix"

local function encode(text)
  return (text:gsub("[^%w%-_%.~]", function(c) return string.format("%%%02X", string.byte(c)) end))
end

local function form(fields)
  local parts = {}
  for _, field in ipairs(fields) do
    parts[#parts + 1] = field[1] .. "=" .. encode(field[2])
  end
  return table.concat(parts, "&")
end

local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }

function init(args)
  math.randomseed(os.time() + tonumber(tostring({}):sub(8), 16))
end

function request()
  local pick = math.random(100)
  if mix == "rank" or pick <= 80 then
    local id = players[math.random(#players)]
    return wrk.format("POST", "/getmyrank", headers,
      form({{"gameCode", "gemfall"}, {"boardName", "season2"}, {"userID", id}}))
  elseif pick <= 95 then
    local writer = writers[math.random(#writers)]
    return wrk.format("POST", "/sendscore", headers,
      form({{"gameCode", "gemfall"}, {"boardName", "season2"}, {"userID", writer[1]},
            {"score", tostring(math.random(0, 100000))}, {"secret", writer[2]}}))
  end
  return wrk.format("POST", "/getrankpage", headers,
    form({{"gameCode", "gemfall"}, {"boardName", "season2"}, {"userID", players[1]},
          {"page", tostring(math.random(0, 9))}}))
end

-- Counts answers that are not a success, so that refused requests cannot
-- pass for throughput.
local threads = {}
function setup(thread)
  threads[#threads + 1] = thread
end

failures = 0
function response(status, headers, body)
  if status ~= 200 or body:sub(1, 2) ~= "1&" then
    failures = failures + 1
  end
end

function done(summary, latency, requests)
  local failed = 0
  for _, thread in ipairs(threads) do
    failed = failed + thread:get("failures")
  end
  io.write(string.format("requests %d (%.0f/s), not a success %d, p50 %.2f ms, p99 %.2f ms\n",
    summary.requests, summary.requests / (summary.duration / 1e6), failed,
    latency:percentile(50) / 1000, latency:percentile(99) / 1000))
end
