import { useCallback, useEffect, useRef, useState } from 'react';
import { uploadChatAttachment } from '../../api/endpoints/messages';
import type { MessageAttachment } from '../../stores/messageStore';
import { uploadErrorText, uploadPercent, type UploadErrorText } from './model/uploadError';

export interface Upload {
  id: number;
  name: string;
  percent: number;
  status: 'uploading' | 'ready' | 'failed';
  error: UploadErrorText | null;
  attachment: MessageAttachment | null;
}

let nextUploadId = 1;

function readAttachment(answer: Record<string, unknown>, file: File): MessageAttachment | null {
  if (typeof answer.url !== 'string' || !answer.url) return null;
  return {
    url: answer.url,
    mime: typeof answer.mime === 'string' ? answer.mime : file.type || null,
    size: typeof answer.size === 'number' ? answer.size : file.size,
    thumbnailUrl: typeof answer.thumbnailUrl === 'string' ? answer.thumbnailUrl : null,
  };
}

/** Each chosen file uploads on its own; the list says how far each one got. */
export function useUploads(serverUrl: string, channelId: string) {
  const [uploads, setUploads] = useState<Upload[]>([]);
  const controllers = useRef(new Map<number, AbortController>());

  useEffect(() => {
    const running = controllers.current;
    return () => {
      for (const controller of running.values()) controller.abort();
      running.clear();
    };
  }, []);

  const change = (id: number, patch: Partial<Upload>) => setUploads((list) => list.map((upload) => (upload.id === id ? { ...upload, ...patch } : upload)));

  const add = useCallback(
    (files: readonly File[], nameOf: (file: File) => string = (file) => file.name) => {
      for (const file of files) {
        const id = nextUploadId++;
        const controller = new AbortController();
        controllers.current.set(id, controller);
        const name = nameOf(file);
        setUploads((list) => [...list, { id, name, percent: 0, status: 'uploading', error: null, attachment: null }]);
        const form = new FormData();
        form.append('channelId', channelId);
        form.append('file', file, name);
        uploadChatAttachment(form, { serverUrl, signal: controller.signal, onProgress: (loaded, total) => change(id, { percent: uploadPercent(loaded, total) }) })
          .then((answer) => {
            const attachment = readAttachment(answer, file);
            change(id, attachment ? { status: 'ready', percent: 100, attachment } : { status: 'failed', error: { key: 'failed' } });
          })
          .catch((thrown: unknown) => {
            if (!controller.signal.aborted) change(id, { status: 'failed', error: uploadErrorText(thrown) });
          })
          .finally(() => controllers.current.delete(id));
      }
    },
    [serverUrl, channelId],
  );

  const remove = useCallback((id: number) => {
    controllers.current.get(id)?.abort();
    controllers.current.delete(id);
    setUploads((list) => list.filter((upload) => upload.id !== id));
  }, []);

  const clear = useCallback(() => setUploads([]), []);

  return { uploads, add, remove, clear };
}
