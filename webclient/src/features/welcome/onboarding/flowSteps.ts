// The member's walk through the board: arrival, one step per question, the rules, completing.

export type FlowStep = { kind: 'arrival' } | { kind: 'question'; index: number } | { kind: 'rules' } | { kind: 'completing' };

export function nextStep(step: FlowStep, questionCount: number): FlowStep {
  if (step.kind === 'arrival') return questionCount > 0 ? { kind: 'question', index: 0 } : { kind: 'rules' };
  if (step.kind === 'question') return step.index + 1 < questionCount ? { kind: 'question', index: step.index + 1 } : { kind: 'rules' };
  if (step.kind === 'rules') return { kind: 'completing' };
  return step;
}
