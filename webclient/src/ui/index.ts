export { Button, type ButtonProps, type ButtonVariant } from './Button';
export { IconButton } from './IconButton';
export { TextField } from './TextField';
export { Dialog } from './Dialog';
export { Menu, type MenuItem } from './Menu';
export { Tooltip } from './Tooltip';
export { ToastRegion } from './ToastRegion';
export { showToast, useToastStore } from './toastStore';
export { classNames } from './classNames';
