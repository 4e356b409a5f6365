// Work to finish before a soft reload (stop a browser screen share, and so on).
type Task = () => Promise<unknown> | unknown;
const tasks = new Set<Task>();

export function registerBeforeSoftReload(task: Task): () => void {
  tasks.add(task);
  return () => tasks.delete(task);
}

export const beforeSoftReloadTasks = (): Task[] => Array.from(tasks);
