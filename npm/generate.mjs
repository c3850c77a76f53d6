// Writes the package folder from the sources in npm/ and the C header:
// the relations (every V_ function but V_Ver, at its ordinal) and the
// result codes and property codes are read from vapcore.h, so a relation or
// code added there reaches the package with no change here.
//
//   node npm/generate.mjs <version> <vapcore.h> <built vapcore.mjs> <package folder>
import { copyFileSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [version, headerPath, modulePath, out] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const header = readFileSync(headerPath, "utf8");

// The V_ relations in header order (their ordinals 1, 2, ...), each with
// its argument names and the comment right above it.
function relationsOf(text) {
  const relations = [];
  const pattern = /((?:\/\*(?:[^*]|\*(?!\/))*\*\/\n)?)VAPCORE_C_API double VAPCORE_CALL (V_\w+)\(([^)]*)\);/g;
  for (const [, comment, name, parameters] of text.matchAll(pattern)) {
    const args = parameters.split(",").map((p) => p.trim().split(/\s+/).pop());
    const doc = comment.replace(/^\/\*\s?|\s*\*\/\n$/g, "").replace(/\n \*\s?/g, " ").trim();
    relations.push({ name, ordinal: relations.length + 1, args, doc });
  }
  return relations;
}

// VAPCORE_OK, VAPCORE_NO_STATE, ... and the property and unit codes.
function codesOf(text) {
  const codes = {};
  for (const [, name, value] of text.matchAll(/#define VAPCORE_(\w+) \(?(-?\d+)\)?(?:\s|$)/g))
    codes[name] = Number(value);
  for (const [, name, value] of text.matchAll(/\bVAPCORE_(\w+) = (\d+)/g))
    codes[name] = Number(value);
  return codes;
}

const relations = relationsOf(header);
if (relations.length === 0) throw new Error(`generate.mjs: no V_ relation found in ${headerPath}`);
const codes = codesOf(header);
for (const needed of ["OK", "NO_STATE", "BAD_PAIR", "BAD_VALUE", "BAD_PRESSURE", "OUT_OF_RANGE", "DB", "DP", "SI"])
  if (!(needed in codes)) throw new Error(`generate.mjs: VAPCORE_${needed} not found in ${headerPath}`);

function fill(template, parts) {
  return template.replace(/^\/\/ @(\w+)@\n/gm, (line, key) => {
    if (!(key in parts)) throw new Error(`generate.mjs: nothing for @${key}@`);
    return parts[key];
  });
}

const indexSource = fill(readFileSync(join(here, "index.mjs"), "utf8"), {
  CODES: `const CODES = Object.freeze(${JSON.stringify(codes)});\n`,
  RELATIONS: relations
    .map((r) => `export const ${r.name} = relation(${r.ordinal}, ${JSON.stringify(r.name)}, ${r.args.length});\n`)
    .join(""),
});
writeFileSync(join(out, "index.mjs"), indexSource);

const declarations = fill(readFileSync(join(here, "index.d.ts"), "utf8"), {
  RELATIONS: relations
    .map((r) => `/** ${r.doc.replace(/\*\//g, "* /")} Throws a VapcoreError where the relation fails. */\n` +
      `export function ${r.name}(${r.args.map((a) => `${a}: number`).join(", ")}): number;\n`)
    .join(""),
});
writeFileSync(join(out, "index.d.ts"), declarations);

const manifest = JSON.parse(readFileSync(join(here, "package.json"), "utf8"));
manifest.version = version.split(".").length === 2 ? `${version}.0` : version;
writeFileSync(join(out, "package.json"), `${JSON.stringify(manifest, null, 2)}\n`);
copyFileSync(join(here, "README.md"), join(out, "README.md"));

// This emscripten's loader reads files under node through CommonJS's
// require and __dirname, which an ES module lacks: the module gets its own,
// made from its URL, and a browser skips them.
const prologue = `const vapcoreUnderNode = typeof process === "object" && typeof process.versions?.node === "string";
const require = vapcoreUnderNode ? (await import("node:module")).createRequire(import.meta.url) : undefined;
const __dirname = vapcoreUnderNode ? require("node:path").dirname(require("node:url").fileURLToPath(import.meta.url)) : undefined;
`;
writeFileSync(join(out, "vapcore.mjs"), prologue + readFileSync(modulePath, "utf8"));
