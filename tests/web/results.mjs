// Results as case_runner writes them (tests/windows/compare/ResultText.h),
// so JavaScript results compare bit for bit with the native ones: the exact
// hexadecimal text of a double, and the FNV-1a digest over every result code
// and output.

const view = new DataView(new ArrayBuffer(8));

function bitsOf(value) {
  view.setFloat64(0, value, true);
  return view.getBigUint64(0, true);
}

// "1.8p+1" for 3, "-0p+0", "0.0000000000001p-1022", "inf", "nan".
export function hexText(value) {
  const bits = bitsOf(value);
  const negative = bits >> 63n !== 0n;
  const biasedExponent = Number((bits >> 52n) & 0x7ffn);
  let fraction = bits & ((1n << 52n) - 1n);
  if (biasedExponent === 0x7ff) return fraction !== 0n ? "nan" : negative ? "-inf" : "inf";
  const sign = negative ? "-" : "";
  if (biasedExponent === 0 && fraction === 0n) return `${sign}0p+0`;
  let digits = fraction.toString(16).padStart(13, "0").replace(/0+$/, "");
  const exponent = biasedExponent === 0 ? -1022 : biasedExponent - 1023;
  return `${sign}${biasedExponent === 0 ? "0" : "1"}${digits ? `.${digits}` : ""}p${exponent < 0 ? "-" : "+"}${Math.abs(exponent)}`;
}

const FNV_PRIME = 0x100000001b3n;
const MASK = (1n << 64n) - 1n;
const QUIET_NAN = 0x7ff8000000000000n;

// FNV-1a over 64 bits of each result's code (4 bytes) and values (8 bytes
// each, every NaN as the one quiet NaN), little-endian, in order: the
// digest case_runner prints.
export function digestOf(results) {
  let hash = 0xcbf29ce484222325n;
  const add = (word, count) => {
    for (let i = 0n; i < count; i++) {
      hash ^= (word >> (8n * i)) & 0xffn;
      hash = (hash * FNV_PRIME) & MASK;
    }
  };
  for (const { code, values } of results) {
    add(BigInt(code >>> 0), 4n);
    for (const v of values) add(Number.isNaN(v) ? QUIET_NAN : bitsOf(v), 8n);
  }
  return hash.toString(16).padStart(16, "0");
}
