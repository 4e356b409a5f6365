import { Suspense } from 'react';
import { LoadFailureBoundary } from '../failure/LoadFailureBoundary';
import { modalComponent } from '../features/registry';
import { useUIStore } from '../stores/uiStore';

/** Shows the on-demand dialog that the UI store holds open, with the props stored for it. */
export function ModalHost() {
  const activeModal = useUIStore((state) => state.activeModal);
  const closeModal = useUIStore((state) => state.closeModal);
  const Modal = activeModal ? modalComponent(activeModal.id) : undefined;
  if (!activeModal || !Modal) return null;
  return (
    <LoadFailureBoundary key={activeModal.id} allowIgnore onIgnore={closeModal}>
      <Suspense fallback={null}>
        <Modal {...activeModal.props} onClose={closeModal} />
      </Suspense>
    </LoadFailureBoundary>
  );
}
