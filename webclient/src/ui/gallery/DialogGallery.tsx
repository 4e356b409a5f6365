import { Link2, Settings } from 'lucide-react';
import { Button } from '../Button';
import { Dialog } from '../Dialog';
import { IconButton } from '../IconButton';
import { TextField } from '../TextField';
import styles from './DialogGallery.module.css';

const TEXTS = {
  en: {
    page: 'Channels',
    title: 'Connect to a realm server',
    body: 'Enter the address your community shared with you.',
    address: 'Server address',
    addressError: 'Enter a full address that starts with http:// or https://.',
    name: 'Display name',
    nameHint: 'Shown to everyone on this server.',
    cancel: 'Cancel',
    connect: 'Connect',
    settings: 'Server settings',
  },
  es: {
    page: 'Canales',
    title: 'Conectarse a un servidor de reino',
    body: 'Escribe la dirección que te compartió tu comunidad.',
    address: 'Dirección del servidor',
    addressError: 'Escribe una dirección completa que empiece por http:// o https://.',
    name: 'Nombre visible',
    nameHint: 'Lo verán todas las personas de este servidor.',
    cancel: 'Cancelar',
    connect: 'Conectar',
    settings: 'Ajustes del servidor',
  },
} as const;

export function DialogGallery({ language }: { language: 'en' | 'es' }) {
  const text = TEXTS[language];
  return (
    <div className={styles.page}>
      <header className={styles.bar}>
        <span>{text.page}</span>
        <IconButton label={text.settings} icon={<Settings size={18} />} />
      </header>
      <Dialog
        open
        title={text.title}
        onClose={() => {}}
        actions={
          <>
            <Button variant="ghost">{text.cancel}</Button>
            <Button variant="primary">{text.connect}</Button>
          </>
        }
      >
        <div className={styles.form}>
          <p className={styles.body}>{text.body}</p>
          <TextField label={text.address} defaultValue="wrenhold.example" error={text.addressError} leadingIcon={<Link2 size={18} />} />
          <TextField label={text.name} hint={text.nameHint} />
        </div>
      </Dialog>
    </div>
  );
}
