// Reference values for the chart tests from an independent implementation of the indicators.
// Reads one line of closes (blank-separated) on standard input and writes, one line each:
//   sma <period> <values...>   for every period 1 .. count - 1
//   sd <period> <values...>    population standard deviation, for the same periods
//   rsi <period> <values...>   for period 15
// Each list starts at the first close the window fits on.
'use strict';
const { SMA, SD, RSI } = require('technicalindicators');

const input = require('fs').readFileSync(0, 'utf8').trim();
const closes = input.split(/\s+/).map(Number);
const out = [];
for (let period = 1; period < closes.length; ++period) {
  out.push(`sma ${period} ${SMA.calculate({ period, values: closes }).join(' ')}`);
  if (period >= 2) out.push(`sd ${period} ${SD.calculate({ period, values: closes }).join(' ')}`);
}
out.push(`rsi 15 ${RSI.calculate({ period: 15, values: closes }).join(' ')}`);
process.stdout.write(out.join('\n') + '\n');
