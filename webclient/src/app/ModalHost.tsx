import { Suspense } from 'react';
import { LoadFailureBoundary } from '../failure/LoadFailureBoundary';
import { MODAL_COMPONENTS } from '../features/registry';
import { useUIStore } from '../stores/uiStore';

/** Shows the on-demand dialog that the UI store holds open, with the props stored for it. */
export function ModalHost() {
  const activeModal = useUIStore((state) => state.activeModal);
  const closeModal = useUIStore((state) => state.closeModal);
  if (!activeModal) return null;
  const Modal = MODAL_COMPONENTS[activeModal.id];
  if (!Modal) return null;
  return (
    <LoadFailureBoundary key={activeModal.id} allowIgnore onIgnore={closeModal}>
      <Suspense fallback={null}>
        <Modal {...activeModal.props} onClose={closeModal} />
      </Suspense>
    </LoadFailureBoundary>
  );
}
