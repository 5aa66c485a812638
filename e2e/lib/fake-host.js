'use strict';
// A desktop host stand-in for the browser tests: the page sees a command
// bridge whose answers come from this Node process, so what the host keeps
// (the draft file, project files on disk) survives page reloads as on the
// desktop. Every command is recorded; a test changes answers as it goes.
//
//   const host = await useFakeHost(context, { files: { '/p/a.quarn': text } });
//   host.answers.write_draft = () => false;   // the host fails to write
async function useFakeHost(context, { files = {} } = {}) {
  const host = {
    calls: [],
    draft: null,
    files: new Map(Object.entries(files)),
    answers: {},
  };
  const standard = {
    write_draft: (args) => {
      host.draft = { content: args.content, savedAt: Date.now() };
      return true;
    },
    read_draft: () => host.draft,
    project_file_exists: (args) => host.files.has(args.path),
    save_project_to: (args) => {
      host.files.set(args.path, args.content);
      return args.path;
    },
    quit_app: () => null,
  };
  await context.exposeBinding('__fakeHostInvoke', (source, command, args) => {
    host.calls.push([command, args]);
    const answer = host.answers[command] || standard[command];
    if (!answer) return null;
    return answer(args);
  });
  await context.addInitScript(() => {
    window.quarnHost = {
      invoke: (command, args) => window.__fakeHostInvoke(command, args === undefined ? {} : args),
    };
  });
  host.sent = (command) => host.calls.filter((c) => c[0] === command).map((c) => c[1]);
  return host;
}

module.exports = { useFakeHost };
