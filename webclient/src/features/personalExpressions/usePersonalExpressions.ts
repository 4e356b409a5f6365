import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { deletePersonalExpression, listMyPersonalExpressions, renamePersonalExpression, uploadPersonalExpression } from '../../api/endpoints/personalExpressions';
import { errorText } from '../../api/httpClient';
import { AUTH_BASE } from '../../config/authBase';
import { EMPTY_LISTING, readListing, type PersonalListing } from './model/listing';
import { renameTo, uploadName, type PersonalType } from './model/names';

export interface PersonalExpressionsState {
  listing: PersonalListing;
  loading: boolean;
  /** Why the listing could not be read, or null. */
  listError: string | null;
  uploading: Record<PersonalType, boolean>;
  uploadError: string | null;
  upload: (type: PersonalType, file: File) => Promise<void>;
  /** Null when it was sent or nothing changed; else the text to show. */
  rename: (id: string, current: string, typed: string) => Promise<string | null>;
  remove: (id: string) => Promise<string | null>;
}

/** The account's personal expressions and what the page does with them; a local account gets the defaults. */
export function usePersonalExpressions(central: boolean): PersonalExpressionsState {
  const { t } = useTranslation();
  const [listing, setListing] = useState<PersonalListing>(EMPTY_LISTING);
  const [loading, setLoading] = useState(central);
  const [listError, setListError] = useState<string | null>(null);
  const [uploading, setUploading] = useState<Record<PersonalType, boolean>>({ emotes: false, stickers: false });
  const [uploadError, setUploadError] = useState<string | null>(null);

  // Each answer is applied only while it is the latest request's.
  const latest = useRef(0);
  const fetchListing = useCallback(() => {
    const request = ++latest.current;
    return listMyPersonalExpressions().then(
      (body) => {
        if (request !== latest.current) return;
        setListing(readListing(body, AUTH_BASE));
        setListError(null);
        setLoading(false);
      },
      (thrown: unknown) => {
        if (request !== latest.current) return;
        setListError(errorText(thrown, t('personalExpressions.apiUnavailable')));
        setLoading(false);
      },
    );
  }, [t]);

  useEffect(() => {
    if (!central) return undefined;
    void fetchListing();
    return () => {
      latest.current += 1;
    };
  }, [central, fetchListing]);
  const reload = fetchListing;

  const upload = async (type: PersonalType, file: File) => {
    if (!central) {
      setUploadError(t('personalExpressions.needsCentralUpload'));
      return;
    }
    setUploading((state) => ({ ...state, [type]: true }));
    setUploadError(null);
    try {
      await uploadPersonalExpression(type, uploadName(file.name, type, Date.now()), file, file.name);
      await reload();
    } catch (thrown) {
      setUploadError(errorText(thrown, t('personalExpressions.uploadFailed')));
    } finally {
      setUploading((state) => ({ ...state, [type]: false }));
    }
  };

  const rename = async (id: string, current: string, typed: string) => {
    const name = renameTo(typed);
    if (!name) return t('personalExpressions.nameRequired');
    if (name === current) return null;
    try {
      await renamePersonalExpression(id, name);
      await reload();
      return null;
    } catch {
      return t('personalExpressions.renameFailed');
    }
  };

  const remove = async (id: string) => {
    try {
      await deletePersonalExpression(id);
      await reload();
      return null;
    } catch {
      return t('personalExpressions.deleteFailed');
    }
  };

  return { listing, loading, listError, uploading, uploadError, upload, rename, remove };
}
