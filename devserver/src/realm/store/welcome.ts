import type { Db } from '../../shared/store/database.js';

export interface QuestionRow {
  id: number;
  question: string;
  allow_multiple: number;
  required: number;
  position: number;
}

export interface AnswerRow {
  id: number;
  question_id: number;
  text: string;
  emoji: string | null;
  role_ids: string;
  channel_ids: string;
  position: number;
}

export function listQuestions(db: Db): QuestionRow[] {
  return db.prepare('SELECT * FROM welcome_questions ORDER BY position, id').all() as QuestionRow[];
}

export function listAnswers(db: Db): AnswerRow[] {
  return db.prepare('SELECT * FROM welcome_answers ORDER BY position, id').all() as AnswerRow[];
}

export function findQuestion(db: Db, id: number): QuestionRow | undefined {
  return db.prepare('SELECT * FROM welcome_questions WHERE id = ?').get(id) as QuestionRow | undefined;
}

export function findAnswer(db: Db, id: number): AnswerRow | undefined {
  return db.prepare('SELECT * FROM welcome_answers WHERE id = ?').get(id) as AnswerRow | undefined;
}

export function insertQuestion(db: Db, question: Omit<QuestionRow, 'id' | 'position'>): number {
  return Number(
    db
      .prepare('INSERT INTO welcome_questions (question, allow_multiple, required, position) VALUES (?, ?, ?, (SELECT COALESCE(MAX(position), -1) + 1 FROM welcome_questions))')
      .run(question.question, question.allow_multiple, question.required).lastInsertRowid,
  );
}

export function updateQuestion(db: Db, id: number, question: Omit<QuestionRow, 'id' | 'position'>): void {
  db.prepare('UPDATE welcome_questions SET question = ?, allow_multiple = ?, required = ? WHERE id = ?').run(question.question, question.allow_multiple, question.required, id);
}

export function deleteQuestion(db: Db, id: number): void {
  db.prepare('DELETE FROM welcome_questions WHERE id = ?').run(id);
}

/** Puts the questions in the given order; the caller has checked that the ids are exactly the questions. */
export function reorderQuestions(db: Db, ids: number[]): void {
  db.transaction(() => {
    const update = db.prepare('UPDATE welcome_questions SET position = ? WHERE id = ?');
    ids.forEach((id, index) => update.run(index, id));
  })();
}

/** Puts one question's answers in the given order; the caller has checked that the ids are exactly its answers. */
export function reorderAnswers(db: Db, ids: number[]): void {
  db.transaction(() => {
    const update = db.prepare('UPDATE welcome_answers SET position = ? WHERE id = ?');
    ids.forEach((id, index) => update.run(index, id));
  })();
}

export function insertAnswer(db: Db, answer: Omit<AnswerRow, 'id' | 'position'>): number {
  return Number(
    db
      .prepare(
        `INSERT INTO welcome_answers (question_id, text, emoji, role_ids, channel_ids, position)
         VALUES (?, ?, ?, ?, ?, (SELECT COALESCE(MAX(position), -1) + 1 FROM welcome_answers WHERE question_id = ?))`,
      )
      .run(answer.question_id, answer.text, answer.emoji, answer.role_ids, answer.channel_ids, answer.question_id).lastInsertRowid,
  );
}

export function updateAnswer(db: Db, id: number, answer: Pick<AnswerRow, 'text' | 'emoji' | 'role_ids' | 'channel_ids'>): void {
  db.prepare('UPDATE welcome_answers SET text = ?, emoji = ?, role_ids = ?, channel_ids = ? WHERE id = ?').run(answer.text, answer.emoji, answer.role_ids, answer.channel_ids, id);
}

export function deleteAnswer(db: Db, id: number): void {
  db.prepare('DELETE FROM welcome_answers WHERE id = ?').run(id);
}

/** Every member except the owner and the one asking meets the board again at their next visit. */
export function resetOnboarding(db: Db, exceptUserId: number): number {
  return db.prepare('UPDATE users SET onboarding_completed = 0 WHERE is_owner = 0 AND id != ?').run(exceptUserId).changes;
}

export function setOnboardingCompleted(db: Db, userId: number, completed: boolean): void {
  db.prepare('UPDATE users SET onboarding_completed = ? WHERE id = ?').run(completed ? 1 : 0, userId);
}
