import { ForwardMediaDialog } from './ForwardMediaDialog';
import { MediaViewer } from './MediaViewer';

/** The page's one media viewer and forward dialog. */
export function MediaViewerHost() {
  return (
    <>
      <MediaViewer />
      <ForwardMediaDialog />
    </>
  );
}
