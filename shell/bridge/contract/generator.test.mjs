// The contract's own checks: each hand edit below would produce a bridge that
// pages call wrongly or a shell that rejects correct calls, so the generator
// must refuse it and say where the fault is.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { validateContract } from './load-contract.mjs';
import { BEGIN_MARKER, END_MARKER, spliceMemberTable } from './render-bridge.mjs';

const optionsArg = { name: 'opts', form: '?? null', type: 'any', nullable: true, pageType: 'unknown' };
const enabledArg = { name: 'enabled', form: '!!', type: 'boolean', nullable: false, pageType: 'boolean' };
const channelArg = { name: 'channel', form: 'bare', type: 'string', nullable: false, pageType: 'string' };

function sampleContract() {
  return {
    members: [
      { name: 'getSources', kind: 'command', command: 'desktop_sources', args: [optionsArg], result: 'unknown' },
      { name: 'setChannel', kind: 'command', command: 'set_update_channel', args: [channelArg], result: 'unknown' },
      { name: 'onData', kind: 'registration', event: 'capture-data', mapping: 'withDecodedChunk' },
      { name: 'debugEnabled', kind: 'local', returns: true, result: 'boolean' },
    ],
    events: [
      { name: 'capture-data', payload: 'unknown' },
      { name: 'voice-debug-entry', payload: 'unknown', window: 'voice-debug' },
    ],
    types: { Sample: { ok: 'boolean', 'reason?': 'string', '[extra: string]': 'unknown' } },
  };
}

const faults = [
  {
    label: 'a command name in camel case',
    edit: (c) => { c.members[0].command = 'desktopSources'; },
    problem: /member getSources: command "desktopSources" is not snake case/,
  },
  {
    label: 'a registration of an event the shell does not send',
    edit: (c) => { c.members[2].event = 'capture-datum'; },
    problem: /member onData: event "capture-datum" is not in the events table/,
  },
  {
    label: 'an event that pages cannot subscribe to',
    edit: (c) => { c.events.push({ name: 'capture-status', payload: 'unknown' }); },
    problem: /event capture-status needs exactly one registration member, has 0/,
  },
  {
    label: 'a window-only event with a bridge member',
    edit: (c) => { c.members[2].event = 'voice-debug-entry'; },
    problem: /event voice-debug-entry goes only to the voice-debug window/,
  },
  {
    label: 'a value sent as null that the shell refuses as null',
    edit: (c) => { c.members[0].args = [{ ...optionsArg, nullable: false }]; },
    problem: /argument opts: the bridge sends null for it/,
  },
  {
    label: 'a boolean sent where the shell wants a string',
    edit: (c) => { c.members[1].args = [{ ...enabledArg, type: 'string' }]; },
    problem: /argument enabled: the bridge sends a boolean/,
  },
  {
    label: 'a bare argument beside another',
    edit: (c) => { c.members[1].args = [enabledArg, channelArg]; },
    problem: /member setChannel: a bare argument must be the only argument/,
  },
  {
    label: 'a required argument after an optional one',
    edit: (c) => { c.members[0].args = [optionsArg, enabledArg]; },
    problem: /argument enabled: a required argument cannot follow an optional one/,
  },
  {
    label: 'two arguments sent under one key',
    edit: (c) => { c.members[0].args = [optionsArg, { ...optionsArg, name: 'other', key: 'opts' }]; },
    problem: /key opts is sent twice/,
  },
  {
    label: 'an unknown argument form',
    edit: (c) => { c.members[0].args = [{ ...optionsArg, form: '||' }]; },
    problem: /form "\|\|" is not one of/,
  },
  {
    label: 'a member listed twice',
    edit: (c) => { c.members.push({ ...c.members[3] }); },
    problem: /member debugEnabled is listed twice/,
  },
  {
    label: 'two members calling one command',
    edit: (c) => { c.members.push({ ...c.members[0], name: 'getSourcesAgain' }); },
    problem: /command desktop_sources is used by two members/,
  },
  {
    label: 'a payload mapping the script does not have',
    edit: (c) => { c.members[2].mapping = 'withChunk'; },
    problem: /mapping "withChunk" is not one of/,
  },
  {
    label: 'a registration whose name does not begin with "on"',
    edit: (c) => { c.members[2].name = 'dataListener'; },
    problem: /member dataListener: a registration's name begins with "on"/,
  },
  {
    label: 'an unknown member kind',
    edit: (c) => { c.members[3].kind = 'constant'; },
    problem: /kind "constant" is not command, registration or local/,
  },
  {
    label: 'a type member that is not a name',
    edit: (c) => { c.types.Sample['has space'] = 'string'; },
    problem: /type Sample: member "has space" is not a plain name/,
  },
];

describe('bridge contract checks', () => {
  it('accept the sample contract and fill in the defaults', () => {
    const { contract, problems } = validateContract(sampleContract());
    assert.equal(problems, undefined);
    assert.equal(contract.commands[0].inCommandTable, true);
    assert.equal(contract.commands[0].args[0].key, 'opts');
  });

  for (const { label, edit, problem } of faults) {
    it(`reject ${label}`, () => {
      const document = structuredClone(sampleContract());
      edit(document);
      const { contract, problems } = validateContract(document);
      assert.equal(contract, undefined);
      assert.ok(problems.some((text) => problem.test(text)), `got: ${problems.join(' | ')}`);
    });
  }
});

describe('member table in the bridge script', () => {
  const { contract } = validateContract(sampleContract());
  const script = (table) => `(function () {\n  function withDecodedChunk(p) { return p; }\n${table}\n})();\n`;

  it('replaces only what lies between the markers', () => {
    const { text } = spliceMemberTable(script(`${BEGIN_MARKER}\n  var old = 1;\n${END_MARKER}`), contract);
    assert.ok(text.startsWith('(function () {\n  function withDecodedChunk(p) { return p; }\n'));
    assert.ok(text.endsWith(`${END_MARKER}\n})();\n`));
    assert.ok(!text.includes('var old'));
    assert.match(text, /getSources: function \(opts\) \{\n {6}return invoke\('desktop_sources', \{ opts: opts \?\? null \}\);/);
  });

  const broken = [
    { label: 'has no markers', source: script('  var electron = {};'), problem: /lacks the member table markers/ },
    {
      label: 'has two tables',
      source: script(`${BEGIN_MARKER}\n${END_MARKER}\n${BEGIN_MARKER}\n${END_MARKER}`),
      problem: /two member tables/,
    },
    {
      label: 'lacks a mapping the contract names',
      source: `${BEGIN_MARKER}\n${END_MARKER}\n`,
      problem: /does not define the payload mapping withDecodedChunk/,
    },
  ];
  for (const { label, source, problem } of broken) {
    it(`is refused when the script ${label}`, () => {
      assert.match(spliceMemberTable(source, contract).problem ?? '', problem);
    });
  }
});
