// Parses PowerShell files with the tree-sitter PowerShell grammar and lists
// every syntax error (ERROR and MISSING nodes). Exit 0: all files parse;
// 1: errors found; 2: usage, unreadable file or grammar not installed.
// With --expect-errors first (the checker's own test), exit 0 only when
// every file has at least one error.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import process from 'node:process';
import v8 from 'node:v8';

// Baseline WebAssembly code only: optimising the 1 MB grammar takes V8 many
// seconds of background work that the process would wait for at exit, while
// a few scripts parse in milliseconds either way.
v8.setFlagsFromString('--liftoff-only');

const require = createRequire(import.meta.url);

async function loadParser() {
  const { Parser, Language } = await import('web-tree-sitter');
  await Parser.init();
  const grammar = require.resolve('tree-sitter-powershell/tree-sitter-powershell.wasm');
  const language = await Language.load(grammar);
  const parser = new Parser();
  parser.setLanguage(language);
  return parser;
}

// The grammar knows the numeric multipliers (1kb … 1pb) and the l/d type
// suffixes only in lower case; PowerShell takes them in any case, and 1GB is
// the usual spelling. Lower-casing them keeps every offset where it was.
function normaliseNumberSuffixes(source) {
  return source.replace(/(?<![\w$.])(\d+(?:\.\d+)?)([ld]?)(kb|mb|gb|tb|pb)(?!\w)/gi,
    (_, digits, type, multiplier) => digits + type.toLowerCase() + multiplier.toLowerCase());
}

function excerpt(source, node) {
  const text = source.slice(node.startIndex, Math.min(node.endIndex, node.startIndex + 60));
  return JSON.stringify(text);
}

// Iterative walk: a long script must not exhaust the stack.
function syntaxErrors(tree) {
  const found = [];
  const stack = [tree.rootNode];
  while (stack.length > 0) {
    const node = stack.pop();
    if (node.isMissing) {
      found.push({ node, what: `missing ${node.type}` });
    } else if (node.type === 'ERROR') {
      found.push({ node, what: 'unexpected text' });
    }
    if (node.hasError || node.isMissing) {
      for (let i = node.childCount - 1; i >= 0; i--) stack.push(node.child(i));
    }
  }
  found.sort((a, b) => a.node.startIndex - b.node.startIndex);
  return found;
}

async function main(args) {
  const expectErrors = args[0] === '--expect-errors';
  const files = expectErrors ? args.slice(1) : args;
  if (files.length === 0) {
    console.error('usage: node check.mjs [--expect-errors] FILE.ps1...');
    return 2;
  }
  let parser;
  try {
    parser = await loadParser();
  } catch (e) {
    console.error(`PowerShell grammar not available (run install.sh): ${e.message}`);
    return 2;
  }
  let failed = 0;
  for (const file of files) {
    let source;
    try {
      source = readFileSync(file, 'utf8');
    } catch (e) {
      console.error(`${file}: ${e.message}`);
      return 2;
    }
    const tree = parser.parse(normaliseNumberSuffixes(source));
    const errors = syntaxErrors(tree);
    for (const { node, what } of errors) {
      const { row, column } = node.startPosition;
      console.log(`${file}:${row + 1}:${column + 1}: ${what} ${excerpt(source, node)}`);
    }
    if (errors.length > 0) failed++;
    else console.log(`${file}: ok`);
    tree.delete();
  }
  if (expectErrors) return failed === files.length ? 0 : 1;
  return failed > 0 ? 1 : 0;
}

process.exitCode = await main(process.argv.slice(2));
