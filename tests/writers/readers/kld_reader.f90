! Reads a .KLD posting file the way the KELDOR program does, every line with
! list-directed input: the quoted run identifier, the record and variable
! counts, the quoted field names (six fixed ones and one per variable), then
! per record the quoted row identifier, latitude, longitude, the three
! posting fields and the variables.
!
!   kld_reader FILE
!
! Prints what it read, one item per line: the run identifier and each field
! name in brackets (names without their trailing blanks), the two counts,
! then per record the row identifier in brackets, followed by latitude,
! longitude, the three posting fields and the variables (ES16.8). Ends with
! "END <records read>".
program kld_reader
  implicit none
  character(len=1024) :: path
  character(len=80) :: run_id
  character(len=8) :: row_id
  character(len=16), allocatable :: names(:)
  real, allocatable :: values(:)
  real :: latitude, longitude, angle, latitude_post, longitude_post
  integer :: records, variables, status, i, k

  call get_command_argument(1, path)
  open (unit=10, file=trim(path), status='old', action='read')
  read (10, *) run_id
  read (10, *) records, variables
  allocate (names(6 + variables), values(variables))
  read (10, *) names

  write (*, '(A)') '[' // run_id // ']'
  write (*, '(I0)') records
  write (*, '(I0)') variables
  do i = 1, 6 + variables
    write (*, '(A)') '[' // trim(names(i)) // ']'
  end do

  k = 0
  do
    read (10, *, iostat=status) row_id, latitude, longitude, angle, latitude_post, longitude_post, values
    if (status /= 0) exit
    k = k + 1
    write (*, '(A)') '[' // row_id // ']'
    write (*, '(ES16.8)') latitude, longitude, angle, latitude_post, longitude_post
    do i = 1, variables
      write (*, '(ES16.8)') values(i)
    end do
  end do
  if (.not. is_iostat_end(status)) then
    write (*, '(A, I0)') 'READ ERROR ', status
    stop 1
  end if
  write (*, '(A, I0)') 'END ', k
end program kld_reader
